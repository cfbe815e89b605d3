// Ogg Vorbis files, decoded with stb_vorbis: their format (read from the headers, and the
// last page for the length), and streams that decode as they are read. Mono or stereo, within
// the content limits for sound files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/audio/AudioStream.h"
#include "engine/audio/WavFile.h"  // WavError

struct stb_vorbis;

namespace Engine {

struct OggFormat {
    int sampleRate = 0;
    int channels = 0;
    std::size_t frames = 0;
};

// Throws WavError naming the file when it is missing, not a regular file, empty, past
// Limits::SoundFileBytes, not Ogg Vorbis, has more than two channels, a sample rate outside
// the limits or no samples.
OggFormat ReadOggFormat(const std::filesystem::path& file);

class OggStream : public AudioStream {
public:
    // Opens the file at its first frame. Throws as ReadOggFormat.
    explicit OggStream(const std::filesystem::path& file);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    const OggFormat& Format() const { return _format; }
    std::size_t Read(std::span<std::int16_t> out) override;
    void Rewind() override;

private:
    std::filesystem::path _file;
    stb_vorbis* _decoder = nullptr;
    OggFormat _format;
};

}  // namespace Engine
