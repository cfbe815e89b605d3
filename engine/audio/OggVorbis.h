// Ogg Vorbis files: their format, and streams that decode as they are read. Mono or stereo,
// within the content limits for sound files. Every file is checked before a decoder sees it
// (OggPages.h), so a hostile file is refused, or plays, within bounded memory and time; a
// hole or a bad page in the audio is skipped as the decoder skips it. The decoder is Xiph's
// libvorbisfile, reading from memory (the file mapped through the content file layer); the
// browser build, which has no libvorbis, decodes with stb_vorbis behind the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioStream.h"
#include "engine/audio/WavFile.h"  // WavError

namespace Engine {

class MappedFile;
class OggDecoder;

struct OggFormat {
    int sampleRate = 0;
    int channels = 0;
    std::size_t frames = 0;
};

// Throws WavError naming the file when it is missing, not a regular file, empty, past
// Limits::SoundFileBytes, not Ogg Vorbis, past the Ogg limits (Limits::Ogg*), has more than
// two channels, a sample rate outside the limits or no samples.
OggFormat ReadOggFormat(const std::filesystem::path& file);

class OggStream : public AudioStream {
public:
    // Opens the file at its first frame. Throws as ReadOggFormat.
    explicit OggStream(const std::filesystem::path& file);
    // The same from bytes that the caller keeps while the stream lives; `label` stands for
    // the file in messages.
    OggStream(std::span<const std::uint8_t> bytes, std::string label);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    const OggFormat& Format() const { return _format; }
    // As AudioStream; a hole in the data is passed over, broken data that the decoder cannot
    // go on from throws WavError.
    std::size_t Read(std::span<std::int16_t> out) override;
    // Throws WavError when the stream cannot go back to its start.
    void Rewind() override;

private:
    void Open(std::span<const std::uint8_t> bytes);

    std::string _label;
    std::unique_ptr<MappedFile> _file;
    std::unique_ptr<OggDecoder> _decoder;
    OggFormat _format;
};

}  // namespace Engine
