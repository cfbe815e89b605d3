/*
 * Passes effect requests on to the audio manager and turns an unknown clip name into a logged
 * error that names the requesting object. SoundOnEnable makes such a request from its own fields.
 */
#include "src/ui/EffectSound.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/ui/AudioManager.h"

namespace Game {

void PlayEffect(const Engine::Component& owner, std::string_view seName, float volume) {
    if (seName.empty()) return;
    AudioManager* audio = AudioManager::Instance().TryGet();
    if (!audio) return;  // the search has logged it
    try {
        audio->PlaySE(seName, volume);
    } catch (const ArgumentError& e) {
        // Only ArgumentError is caught; an exception of another type still reaches the caller.
        Engine::Log::ErrorAt(&owner.Owner(), "'{}', {}: sound {}: {}; left out",
                             owner.Owner().Path(), owner.TypeName(), seName, e.what());
    }
}

void SoundOnEnable::OnEnable() {
    PlayEffect(*this, seName, volume);
}

// --- registration --------------------------------------------------------------------------------

void SoundOnEnable::Register(Engine::TypeRegistry& r) {
    r.Register<SoundOnEnable>("Game.SoundOnEnable")
        .Field("seName", &SoundOnEnable::seName)
        .Field("volume", &SoundOnEnable::volume);
}

}  // namespace Game
