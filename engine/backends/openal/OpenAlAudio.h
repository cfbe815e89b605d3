// Audio on OpenAL Soft: the default device for the windowed game and the loopback device,
// which renders real samples into memory, for tests. The AudioSystem owns the output it is
// given. One OpenAL output exists at a time (OpenAL has one current context per process).
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace Engine {

// An OpenAL output that cannot be made.
class AudioBackendError : public std::runtime_error {
public:
    explicit AudioBackendError(const std::string& what) : std::runtime_error(what) {}
};

// The default playback device. When none opens (no sound card), logs one warning and
// returns the null output, so the game runs on in silence.
std::unique_ptr<AudioOutput> CreateOpenAlOutput();

// An OpenAL mixer that plays into memory instead of a device: sound is made only when it
// renders, which Advance does for the frame's time.
class LoopbackAudioOutput : public AudioOutput {
public:
    // Mono, float samples in -1..1, at this rate.
    virtual int SampleRate() const = 0;
    // Mixes this many frames now; they are captured unless capture is off.
    virtual void Render(std::size_t frames) = 0;
    // The captured samples since the last take; the capture starts empty again.
    virtual std::vector<float> TakeCaptured() = 0;
    // Off: rendered sound is dropped (for long runs and benchmarks). On by default.
    virtual void SetCapture(bool capture) = 0;
};

// Throws AudioBackendError when the loopback extension or the format is not available, or
// when another OpenAL output exists.
std::unique_ptr<LoopbackAudioOutput> CreateLoopbackOutput(int sampleRate = 44100);

}  // namespace Engine
