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

#include "engine/io/FileDescriptor.h"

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

// A WAV file opened and its header read, for reading the samples into memory of the caller's
// without a copy of the whole file and without building a string unless it fails (a clip
// reads its file at its first play, mid-frame). The samples are read, never mapped: a file
// cut short or rewritten meanwhile is an error of the read, not a fault of a later access.
class WavFileReader {
public:
    // Throws WavError with the messages of ReadWav. Keeps a reference to `file`.
    explicit WavFileReader(const std::filesystem::path& file);

    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Interleaved samples: channels * frames.
    std::size_t SampleCount() const { return _samples; }
    // The file holds this machine's 16-bit samples as they are (16-bit PCM on a little-endian
    // machine), so ReadRaw can read them with no conversion. Other files are read by ReadWav.
    bool IsRaw() const { return _raw; }
    // Reads all SampleCount() samples into `out` (IsRaw files only). Throws WavError naming
    // the file when it was cut short since it was opened.
    void ReadRaw(std::span<std::int16_t> out) const;

private:
    void ReadAt(std::size_t at, std::size_t n, std::uint8_t* out) const;

    const std::filesystem::path* _file;
    std::uintmax_t _size = 0;
    FileDescriptor _fd;
    int _sampleRate = 0;
    int _channels = 0;
    std::size_t _samples = 0;
    std::size_t _dataAt = 0;
    bool _raw = false;
};

// Writes 16-bit PCM. Throws WavError when the file cannot be written, and for data the format
// cannot hold (a sample rate outside the limits, over 2 GiB of samples).
void WriteWav(const std::filesystem::path& file, const WavData& data);
std::vector<std::uint8_t> EncodeWav(const WavData& data);

}  // namespace Engine
