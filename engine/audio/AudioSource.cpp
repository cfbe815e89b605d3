/*
 * Plays a component's clip by bringing a backend voice into line with its public fields. Play
 * takes the voice from the current AudioSystem on first need and registers the source there. Apply
 * sends on the clip and the parameters where they differ from what was last sent, and runs before
 * each playback command so that the command meets the current fields. State queries send nothing
 * and compare the clip instead. Release gives the voice back, after which a later Play can take a
 * new one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// The self-comparison is false only for NaN, which would also make `wanted == _applied` fail at
// every Apply. A pitch of 5 comes out as 3, a volume of -1 as 0.
VoiceParams Clamped(float volume, float pitch, bool loop) {
    // NaN would reach the backend as garbage; treat it as silence and standstill.
    const float v = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    const float p = pitch == pitch ? std::clamp(pitch, 0.0f, AudioOutput::MaxPitch) : 0.0f;
    return {v, p, loop};
}

void WarnNoSystemOnce() {
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Warning("no audio system is running: audio sources stay silent");
}

}  // namespace

AudioSource::~AudioSource() {
    Release();
}

AudioOutput* AudioSource::Output() const {
    return _system ? &_system->Output() : nullptr;
}

bool AudioSource::EnsureVoice() {
    if (_voice) return true;
    AudioSystem* system = AudioSystem::Current();
    if (!system) {
        WarnNoSystemOnce();
        return false;
    }
    const AudioOutput::VoiceId voice = system->Output().CreateVoice();
    if (!voice) {
        // The flag is never reset, so a source logs this once, though each Play asks for a voice
        // again.
        if (!_voiceFailed) Log::ErrorAt(&Owner(), "the audio output has no voice left");
        _voiceFailed = true;
        return false;
    }
    _system = system;
    _voice = voice;
    _appliedClip = nullptr;
    _applied = VoiceParams{-1.0f, -1.0f, false};  // no valid value: the first Apply sends all
    system->Register(*this);
    return true;
}

void AudioSource::Release() {
    if (!_system) return;
    _system->Output().DestroyVoice(_voice);
    _system->Unregister(*this);
    _system = nullptr;
    _voice = 0;
    _appliedClip = nullptr;
}

// Needs a clip that is not null, which Play checks first. Only a WavError becomes false; other
// exceptions pass through.
bool AudioSource::ClipReadable() const {
    try {
        clip->Load();
        return true;
    } catch (const WavError& e) {
        clip->Fail(e.what());
        return false;
    }
}

void AudioSource::Apply() {
    AudioOutput* out = Output();
    if (!out) return;
    if (clip != _appliedClip) {
        // Applied either way, so that a broken clip is not tried again at every frame.
        _appliedClip = clip;
        try {
            out->SetClip(_voice, clip);
        } catch (const WavError& e) {
            clip->Fail(e.what());
            out->SetClip(_voice, nullptr);
        }
    }
    const VoiceParams wanted = Clamped(volume, pitch, loop);
    if (!(wanted == _applied)) {
        out->SetParams(_voice, wanted);
        _applied = wanted;
    }
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::WarningAt(&Owner(), "cannot play a disabled audio source");
        return;
    }
    if (!clip) {
        Log::WarningAt(&Owner(), "the audio source has no clip to play");
        return;
    }
    // The voice comes first, so without an audio system the clip's file is not read here.
    if (!EnsureVoice() || !ClipReadable()) return;
    Apply();
    Output()->Play(_voice);
}

void AudioSource::Stop() {
    if (!Output()) return;
    Apply();
    Output()->Stop(_voice);
}

void AudioSource::Pause() {
    if (!Output()) return;
    Apply();
    Output()->Pause(_voice);
}

void AudioSource::UnPause() {
    if (!Output()) return;
    Apply();
    Output()->Resume(_voice);
}

VoiceState AudioSource::State() const {
    // A clip set since the last Apply will stop the voice when applied.
    if (!Output() || clip != _appliedClip) return VoiceState::Stopped;
    return Output()->State(_voice);
}

bool AudioSource::IsPlaying() const {
    return State() == VoiceState::Playing;
}
bool AudioSource::IsPaused() const {
    return State() == VoiceState::Paused;
}

double AudioSource::Time() const {
    return State() == VoiceState::Stopped ? 0.0 : Output()->Position(_voice);
}

void AudioSource::OnEnable() {
    // Checking the clip here keeps a source without one from logging Play's warning whenever it is
    // enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Engine
