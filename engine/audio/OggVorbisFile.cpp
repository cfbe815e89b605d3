// The Ogg Vorbis decoder of the desktop and phones: Xiph's libvorbisfile, reading from memory.
#ifndef __EMSCRIPTEN__

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "engine/audio/OggDecoder.h"

namespace Engine {
namespace {

std::string Reason(long error) {
    switch (error) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
        case OV_EBADHEADER:
            return "broken or cut-short Vorbis headers";
        case OV_EREAD:
            return "cut short";
        default:
            return "broken Vorbis data (decoder error " + std::to_string(error) + ")";
    }
}

// The bytes as a stream to the decoder, read in order only: a decoder that may seek
// searches the file for the ends of further streams, which a hostile file can hide inside
// the pages that a reader in order passes over (and the decoder leaks when it finds them).
// A rewind opens the decoder afresh instead.
struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* self) {
        Source& s = *static_cast<Source*>(self);
        if (size == 0) return 0;
        const std::size_t n = std::min(count, (s.bytes.size() - s.at) / size);
        std::memcpy(to, s.bytes.data() + s.at, n * size);
        s.at += n * size;
        return n;
    }
};

class VorbisFileDecoder final : public OggDecoder {
public:
    VorbisFileDecoder(std::span<const std::uint8_t> bytes, const std::string& label)
        : _source{bytes}, _label(label) {
        Open();
    }
    ~VorbisFileDecoder() override { ov_clear(&_file); }

    OggFormat Format() const override { return _format; }

    std::size_t Read(std::span<std::int16_t> out) override {
        const auto channels = static_cast<std::size_t>(_format.channels);
        const std::size_t wanted = std::min(out.size() / channels, std::size_t(INT_MAX / 8));
        std::size_t frames = 0;
        ogg_int64_t holeAt = -1;
        while (frames < wanted) {
            int link = 0;
            const long got =
                ov_read(&_file, reinterpret_cast<char*>(out.data() + frames * channels),
                        static_cast<int>((wanted - frames) * channels * 2),
                        std::endian::native == std::endian::big, 2, 1, &link);
            if (got == 0) break;
            if (got == OV_HOLE) {
                // The decoder moves past a hole as it reports it; one that would not move on
                // ends the stream rather than spin.
                const ogg_int64_t at = ov_raw_tell(&_file);
                if (at == holeAt) break;
                holeAt = at;
                continue;
            }
            if (got < 0) throw WavError(_label + ": " + Reason(got));
            if (link != 0) throw WavError(_label + ": holds more than one stream");
            frames += static_cast<std::size_t>(got) / (2 * channels);
        }
        return frames;
    }

    void Rewind() override {
        ov_clear(&_file);
        _source.at = 0;
        Open();  // throws as the first open would; the decoder then stays cleared
    }

private:
    void Open() {
        const ov_callbacks callbacks{&Source::Read, nullptr, nullptr, nullptr};
        const int error = ov_open_callbacks(&_source, &_file, nullptr, 0, callbacks);
        if (error) {
            _file = {};
            throw WavError(_label + ": " + Reason(error));
        }
        const vorbis_info* info = ov_info(&_file, -1);
        if (!info) {
            ov_clear(&_file);
            throw WavError(_label + ": broken Vorbis data");
        }
        _format = {static_cast<int>(info->rate), info->channels, 0};
    }

    Source _source;
    std::string _label;
    OggVorbis_File _file{};
    OggFormat _format;
};

}  // namespace

std::unique_ptr<OggDecoder> OpenOggDecoder(std::span<const std::uint8_t> bytes,
                                           const std::string& label) {
    return std::make_unique<VorbisFileDecoder>(bytes, label);
}

}  // namespace Engine

#endif
