#include "engine/audio/OggVorbis.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"

namespace Engine {
namespace {

// stb_vorbis's error codes, as a reader of the message needs them.
std::string Reason(int error) {
    switch (error) {
        case VORBIS_file_open_failure:
            return "cannot be opened";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream:
        case VORBIS_invalid_stream_structure_version:
            return "not an Ogg Vorbis file";
        case VORBIS_invalid_setup:
            return "broken or cut-short Vorbis headers";
        case VORBIS_unexpected_eof:
            return "cut short";
        case VORBIS_outofmem:
            return "too large to decode";
        default:
            return "broken Vorbis data (stb_vorbis error " + std::to_string(error) + ")";
    }
}

// The format of an open decoder; closes it and throws when clips cannot have it.
OggFormat FormatOf(stb_vorbis* decoder, const std::string& label) {
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    const OggFormat format{static_cast<int>(info.sample_rate), info.channels,
                           stb_vorbis_stream_length_in_samples(decoder)};
    try {
        if (format.channels != 1 && format.channels != 2)
            throw WavError(label + ": " + std::to_string(format.channels) +
                           " channels; clips are mono or stereo");
        CheckSampleRate(format.sampleRate, label);
    } catch (...) {
        stb_vorbis_close(decoder);
        throw;
    }
    return format;
}

// Open at the first frame, checked as ReadOggFormat says.
stb_vorbis* Open(const std::filesystem::path& file, OggFormat& format) {
    const std::string label = file.string();
    std::FILE* stream = nullptr;
    try {
        std::uintmax_t size = 0;
        FileDescriptor fd = OpenContentFile(file, Limits::SoundFileBytes, "sound files", size);
        if (size == 0) throw WavError(label + ": empty file");
        stream = ::fdopen(fd.Get(), "rb");
        if (!stream) throw WavError(label + ": cannot be opened (" + std::strerror(errno) + ")");
        fd.Release();
    } catch (const ContentFileError& e) {
        throw WavError(e.what());  // "FILE: not found", "FILE: is a folder, not a file", ...
    }
    int error = 0;
    // The decoder closes the file, also when it fails to open.
    stb_vorbis* decoder = stb_vorbis_open_file(stream, 1, &error, nullptr);
    if (!decoder) throw WavError(label + ": " + Reason(error));
    format = FormatOf(decoder, label);
    if (format.frames == 0) {
        stb_vorbis_close(decoder);
        throw WavError(label + ": holds no sound");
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
