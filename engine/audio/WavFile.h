// WAV files: reading RIFF/WAVE PCM and float audio into 16-bit samples, and writing 16-bit
// PCM. Standard library and engine/io/ContentFile only, so build-time tools can compile it
// without the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// A file that cannot be read as audio; the message names the file and the reason.
class WavError : public std::runtime_error {
public:
    explicit WavError(const std::string& what) : std::runtime_error(what) {}
};

struct WavData {
    int sampleRate = 0;
    int channels = 0;                   // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved, channels * frames values
};

// Throws WavError "LABEL: sample rate of N Hz, outside the limits ..." for a rate outside
// Limits::MinSampleRate to MaxSampleRate.
void CheckSampleRate(long long rate, const std::string& label);

// Reads integer PCM of 8, 16, 24 or 32 bits or IEEE float of 32 or 64 bits, mono or
// stereo, plain or extensible format header. Unknown chunks are skipped. Float samples
// beyond -1..1 (infinities too) are clipped to the 16-bit range. Refused with WavError:
// a file past Limits::SoundFileBytes or not a regular file, and a sample rate outside
// Limits::MinSampleRate to MaxSampleRate (8 to 192 kHz).
WavData ReadWav(const std::filesystem::path& file);
// The same from bytes already in memory; `label` names the source in error messages.
WavData ParseWav(std::span<const std::uint8_t> bytes, const std::string& label);

// Writes 16-bit PCM. Throws WavError when the file cannot be written, and for data the format
// cannot hold (a sample rate outside the limits, over 2 GiB of samples).
void WriteWav(const std::filesystem::path& file, const WavData& data);
std::vector<std::uint8_t> EncodeWav(const WavData& data);

}  // namespace Engine
