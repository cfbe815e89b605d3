// Headless audio: plays nothing but keeps each voice's position with the frame's time, so
// is-playing ends when it would with sound. Fully deterministic: positions depend on the
// frames' unscaled times only, never on a clock. Owned by the AudioSystem it is given to.
#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceTable.h"

namespace Engine {

std::unique_ptr<AudioOutput> CreateNullAudioOutput();

class NullAudioOutput : public AudioOutput {
public:
    std::string_view Name() const override { return "null"; }

    VoiceId CreateVoice() override { return _voices.Add(); }
    void DestroyVoice(VoiceId voice) override { _voices.Remove(voice); }
    void SetClip(VoiceId voice, AudioClipRef clip) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    void SetMasterGain(float gain) override { _masterGain = gain; }
    float MasterGain() const { return _masterGain; }

    void BeginFrame() override { _advancedThisFrame = false; }
    void Advance(float seconds) override;

private:
    struct Voice {
        AudioClipRef clip;
        VoiceParams params;
        VoiceState state = VoiceState::Stopped;
        double position = 0.0;  // seconds into the clip
        // Started in this frame before its time was counted: the frame's time passed
        // before the voice began.
        bool holdOneAdvance = false;
    };
    void Start(Voice& voice) { voice.holdOneAdvance = !_advancedThisFrame; }

    VoiceTable<Voice> _voices;
    float _masterGain = 1.0f;
    bool _advancedThisFrame = true;
};

}  // namespace Engine
