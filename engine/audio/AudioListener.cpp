#include "engine/audio/AudioListener.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
// The current world's count of listeners that hear.
struct Hearing {
    int count = 0;
};
}  // namespace

int AudioListener::HearingCount() {
    const Hearing* hearing = World::TryCurrentPart<Hearing>();
    return hearing ? hearing->count : 0;
}

AudioListener::~AudioListener() {
    // A component deleted without its disable hook (a staged scene dropped) must not count.
    AudioListener::OnDisable();
}

void AudioListener::OnEnable() {
    if (_counted) return;
    Hearing& hearing = World::Current().Part<Hearing>();
    if (hearing.count > 0)
        Log::WarningAt(&Owner(), "more than one audio listener is enabled; all hear the same");
    _counted = true;
    ++hearing.count;
}

void AudioListener::OnDisable() {
    if (!_counted) return;
    _counted = false;
    if (Hearing* hearing = World::TryCurrentPart<Hearing>()) --hearing->count;
}

}  // namespace Engine
