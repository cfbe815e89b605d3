// The audio backend contract: what every output (OpenAL device, loopback, null) provides.
// The AudioSystem owns its output; each AudioSource owns one voice of it. Outputs are used
// from the main thread only.
//
// Every backend must:
// - give each voice one clip at a time and play it from the start, stop (back to the start),
//   pause (hold the position) and resume;
// - report a voice as Playing until its clip has played out (never, when looping), as
//   Paused while paused and as Stopped otherwise;
// - apply gain (linear, 0..1) and pitch (a rate factor, 0..MaxPitch; a clip plays for
//   length / pitch seconds) from the next mix on;
// - scale every voice by the master gain (0 while no listener hears).
// Calls with a voice that is 0 or already destroyed do nothing; queries return Stopped and 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine {

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

class AudioOutput {
public:
    using VoiceId = std::uint32_t;  // 0: none
    static constexpr float MaxPitch = 3.0f;

    virtual ~AudioOutput() = default;

    // "openal", "loopback", "null": for logs and tests.
    virtual std::string_view Name() const = 0;

    // --- voices ---------------------------------------------------------------------------
    // A new stopped voice without a clip; 0 when the backend has no voice left.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Stops the voice and gives it this clip (none: no clip).
    virtual void SetClip(VoiceId voice, AudioClipRef clip) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // From the start of the clip, whatever the state; nothing without a clip.
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Only a playing voice pauses, only a paused one resumes.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip (at pitch 1) of the sample being played.
    virtual double Position(VoiceId voice) const = 0;

    // --- listener -------------------------------------------------------------------------
    virtual void SetMasterGain(float gain) = 0;

    // --- time -----------------------------------------------------------------------------
    // Called at the start of each frame, before anything of the frame can start a voice.
    virtual void BeginFrame() {}
    // The frame's unscaled time has passed. A device that plays in real time ignores it;
    // the null output moves its voices on; the loopback renders that much sound.
    virtual void Advance(float seconds) = 0;
};

}  // namespace Engine
