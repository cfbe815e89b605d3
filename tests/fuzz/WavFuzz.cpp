// WAV files: what is read must be within the limits, and written back as 16-bit PCM it must
// read as the same samples.
#include <span>

#include "engine/audio/WavFile.h"
#include "engine/io/ContentLimits.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

int Wav(const std::uint8_t* data, std::size_t size) {
    Engine::WavData wav;
    try {
        wav = Engine::ParseWav(std::span(data, size), "fuzz.wav");
    } catch (const Engine::WavError&) {
        return 0;
    }
    FuzzCheck(wav.channels == 1 || wav.channels == 2, "mono or stereo");
    FuzzCheck(wav.sampleRate >= Engine::Limits::MinSampleRate &&
                  wav.sampleRate <= Engine::Limits::MaxSampleRate,
              "a sample rate within the limits");
    FuzzCheck(!wav.samples.empty() && wav.samples.size() % wav.channels == 0, "whole frames");
    const std::vector<std::uint8_t> encoded = Engine::EncodeWav(wav);
    const Engine::WavData again = Engine::ParseWav(encoded, "encoded.wav");
    FuzzCheck(again.sampleRate == wav.sampleRate && again.channels == wav.channels &&
                  again.samples == wav.samples,
              "written and read back unchanged");
    return 0;
}

}  // namespace Fuzz
