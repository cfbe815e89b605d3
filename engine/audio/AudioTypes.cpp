/*
 * Ties the audio module's two component types to string names in a TypeRegistry, with member
 * pointers for the source's fields and operations; the names are separate literals, so renaming a
 * C++ member leaves its registered name as it was.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The audio module's component types.
void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("Engine.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
    registry.Register<AudioListener>("Engine.AudioListener");
}

}  // namespace Engine
