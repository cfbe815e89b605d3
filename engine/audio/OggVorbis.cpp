#include "engine/audio/OggVorbis.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <string>

#include "engine/audio/WavFile.h"

namespace Engine {
namespace {

std::string Reason(int error) {
    switch (error) {
        case VORBIS_file_open_failure:
            return "cannot be opened";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
        case VORBIS_invalid_stream_structure_version:
            return "not an Ogg Vorbis file";
        case VORBIS_unexpected_eof:
            return "cut short";
        case VORBIS_outofmem:
            return "too large to decode";
        default:
            return "cannot be decoded (stb_vorbis error " + std::to_string(error) + ")";
    }
}

stb_vorbis* Open(const std::filesystem::path& file, OggFormat& format) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw WavError(file.string() + ": not found");
    int error = 0;
    stb_vorbis* decoder = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (!decoder) throw WavError(file.string() + ": " + Reason(error));
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    format.sampleRate = static_cast<int>(info.sample_rate);
    format.channels = info.channels;
    format.frames = stb_vorbis_stream_length_in_samples(decoder);
    std::string fault;
    if (format.channels != 1 && format.channels != 2)
        fault = std::to_string(format.channels) + " channels (only mono and stereo are supported)";
    else if (format.sampleRate <= 0)
        fault = "sample rate is 0";
    else if (format.frames == 0)
        fault = "no samples";
    if (!fault.empty()) {
        stb_vorbis_close(decoder);
        throw WavError(file.string() + ": " + fault);
    }
    return decoder;
}

}  // namespace

OggFormat ReadOggFormat(const std::filesystem::path& file) {
    OggFormat format;
    stb_vorbis_close(Open(file, format));
    return format;
}

OggStream::OggStream(const std::filesystem::path& file) : _file(file) {
    _decoder = Open(file, _format);
}

OggStream::~OggStream() {
    stb_vorbis_close(_decoder);
}

std::size_t OggStream::Read(std::span<std::int16_t> out) {
    const int channels = _format.channels;
    const std::size_t wanted = out.size() / static_cast<std::size_t>(channels);
    std::size_t frames = 0;
    while (frames < wanted) {
        const int got = stb_vorbis_get_samples_short_interleaved(
            _decoder, channels, out.data() + frames * channels,
            static_cast<int>((wanted - frames) * channels));
        if (got <= 0) break;  // the end (or a page it cannot decode: the clip ends there)
        frames += static_cast<std::size_t>(got);
    }
    return frames;
}

void OggStream::Rewind() {
    if (!stb_vorbis_seek_start(_decoder)) throw WavError(_file.string() + ": cannot be rewound");
}

}  // namespace Engine
