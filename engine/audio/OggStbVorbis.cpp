// The Ogg Vorbis decoder of the browser build, which has no libvorbis: stb_vorbis, reading
// from memory, behind the same checks of the file as on the desktop (OggPages.h).
#ifdef __EMSCRIPTEN__

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>

#include "engine/audio/OggDecoder.h"

namespace Engine {
namespace {

// Turns an stb_vorbis error code into the REASON half of "LABEL: REASON". Codes without a wording
// of their own keep their number in the text.
std::string Reason(int error) {
    switch (error) {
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

class StbVorbisDecoder final : public OggDecoder {
public:
    StbVorbisDecoder(std::span<const std::uint8_t> bytes, const std::string& label)
        : _label(label) {
        int error = 0;
        // The decoder reads from these bytes in place, so they must outlive it; OggStream declares
        // its mapped file before its decoder, which makes the decoder go first.
        _decoder =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
        // Nothing needs closing here: the open gave no handle, and the destructor does not run
        // when a constructor throws.
        if (!_decoder) throw WavError(_label + ": " + Reason(error));
        const stb_vorbis_info info = stb_vorbis_get_info(_decoder);
        // The length stays 0 here; OggStream::Open fills it in from the page walk.
        _format = {static_cast<int>(info.sample_rate), info.channels, 0};
    }
    ~StbVorbisDecoder() override { stb_vorbis_close(_decoder); }

    OggFormat Format() const override { return _format; }

    std::size_t Read(std::span<std::int16_t> out) override {
        const int channels = _format.channels;
        // Whole frames only: 4,097 stereo samples of room make 2,048 frames, and the last sample
        // is left untouched. The cap keeps the count of shorts passed below, frames times
        // channels, within an int.
        const std::size_t wanted =
            std::min(out.size() / static_cast<std::size_t>(channels), std::size_t(INT_MAX / 8));
        std::size_t frames = 0;
        while (frames < wanted) {
            // Takes its room in shorts but returns frames per channel, possibly fewer than asked,
            // hence the loop.
            const int got = stb_vorbis_get_samples_short_interleaved(
                _decoder, channels, out.data() + frames * channels,
                static_cast<int>((wanted - frames) * channels));
            if (got <= 0) break;  // the end (or a page it cannot decode: the clip ends there)
            frames += static_cast<std::size_t>(got);
        }
        return frames;
    }

    void Rewind() override {
        if (!stb_vorbis_seek_start(_decoder)) throw WavError(_label + ": cannot be rewound");
    }

private:
    std::string _label;
    stb_vorbis* _decoder = nullptr;
    OggFormat _format;
};

}  // namespace

std::unique_ptr<OggDecoder> OpenOggDecoder(std::span<const std::uint8_t> bytes,
                                           const std::string& label) {
    return std::make_unique<StbVorbisDecoder>(bytes, label);
}

}  // namespace Engine

#endif
