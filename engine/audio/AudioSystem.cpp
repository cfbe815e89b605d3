#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output) : _output(std::move(output)) {
    if (!_output) throw std::invalid_argument("an audio system needs an output");
    if (g_current) throw std::logic_error("an audio system exists already");
    g_current = this;
    _sources.reserve(64);  // sources made mid-race (pooled effect sources) register in place
    _output->SetMasterGain(0.0f);
    _appliedMaster = 0.0f;
}

AudioSystem::~AudioSystem() {
    // Sources outlive the system at shutdown; they must not touch the output after this.
    for (AudioSource* source : _sources) {
        _output->DestroyVoice(source->_voice);
        source->_system = nullptr;
        source->_voice = 0;
        source->_appliedClip = nullptr;
    }
    _sources.clear();
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSystem::Register(AudioSource& source) {
    _sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(_sources, &source);
}

void AudioSystem::PollInput() {
    _output->BeginFrame();
}

void AudioSystem::BeforeUpdate() {
    // Unscaled: slowing game time does not slow the sound.
    World* world = World::TryCurrent();
    const float seconds = world ? world->Clock().unscaledDeltaTime : 0.0f;
    // What changed since the last frame ended (between frames, in tests) is heard now.
    ApplyAll();
    _output->Advance(seconds);
}

void AudioSystem::Present() {
    ApplyAll();
}

void AudioSystem::ApplyAll() {
    for (AudioSource* source : _sources) source->Apply();
    const float master = AudioListener::HearingCount() > 0 ? _masterVolume : 0.0f;
    if (master != _appliedMaster) {
        _output->SetMasterGain(master);
        _appliedMaster = master;
    }
}

}  // namespace Engine
