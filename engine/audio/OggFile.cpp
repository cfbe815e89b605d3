/*
 * Decodes a whole Ogg Vorbis stream into interleaved 16-bit samples held in memory. ReadOgg
 * fetches the file's bytes and passes them on with the path as label; ParseOgg opens a decoder on
 * them, drains it chunk by chunk and only then judges whether the stream was complete. Its own
 * failures leave as WavError, starting with the label.
 */
#include "engine/audio/OggFile.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <memory>
#include <vector>

namespace Engine {
namespace {

// stb_vorbis's error codes, as a reader of the message needs them.
std::string Reason(int error) {
    switch (error) {
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream_structure_version:
            return "not an Ogg Vorbis file";
        case VORBIS_unexpected_eof:
            return "cut short";
        case VORBIS_invalid_setup:
            return "broken or cut-short Vorbis headers";
        case VORBIS_outofmem:
            return "too large to decode";
        default:
            return "broken Vorbis data (stb_vorbis error " + std::to_string(error) + ")";
    }
}

}  // namespace

WavData ParseOgg(std::span<const std::uint8_t> bytes, const std::string& label) {
    if (bytes.empty()) throw WavError(label + ": empty file");
    int error = 0;
    // Closes the decoder on every way out, the throws below included; a failed open leaves it null
    // and nothing is closed.
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr),
        &stb_vorbis_close);
    if (!vorbis) throw WavError(label + ": " + Reason(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2)
        throw WavError(label + ": " + std::to_string(info.channels) +
                       " channels; clips are mono or stereo");

    WavData data;
    data.sampleRate = static_cast<int>(info.sample_rate);
    data.channels = info.channels;
    // The stream's length when its last page tells it; decoding goes on until the data ends.
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    // Holds 4096 frames: 4096 values in mono, 8192 in stereo. The decoder is told the size in
    // values but answers in frames per channel, so the insert below multiplies by the channels.
    std::vector<short> chunk(4096 * static_cast<std::size_t>(info.channels));
    data.samples.reserve(static_cast<std::size_t>(frames) * info.channels);
    for (;;) {
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis.get(), info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) break;
        data.samples.insert(data.samples.end(), chunk.begin(),
                            chunk.begin() + static_cast<std::ptrdiff_t>(got) * info.channels);
    }
    error = stb_vorbis_get_error(vorbis.get());
    // An unexpected end passes here because the next check settles it: a stream announcing 1000
    // stereo frames must have given 2000 values, while one of unknown length (0) keeps what was
    // decoded.
    if (error != VORBIS__no_error && error != VORBIS_unexpected_eof)
        throw WavError(label + ": " + Reason(error));
    if (frames > 0 && data.samples.size() < static_cast<std::size_t>(frames) * info.channels)
        throw WavError(label + ": " + Reason(VORBIS_unexpected_eof));
    if (data.samples.empty()) throw WavError(label + ": holds no sound");
    return data;
}

WavData ReadOgg(const std::filesystem::path& file) {
    return ParseOgg(ReadAudioFileBytes(file), file.string());
}

}  // namespace Engine
