// The Ogg Vorbis decoder of the desktop and phones: Xiph's libvorbisfile, reading from memory.
#ifndef __EMSCRIPTEN__

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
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

// The bytes as a file to the decoder.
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
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        Source& s = *static_cast<Source*>(self);
        const auto size = static_cast<ogg_int64_t>(s.bytes.size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at)
                                                      : size;
        if (offset < -base || offset > size - base) return -1;
        s.at = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<Source*>(self)->at); }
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
        if (ov_pcm_seek(&_file, 0) == 0) return;
        // A file whose pages mislead the seek is opened afresh; if even that fails, the
        // decoder stays cleared and every later read throws.
        ov_clear(&_file);
        _source.at = 0;
        try {
            Open();
        } catch (const WavError&) {
            throw WavError(_label + ": cannot be rewound");
        }
    }

private:
    void Open() {
        const ov_callbacks callbacks{&Source::Read, &Source::Seek, nullptr, &Source::Tell};
        const int error = ov_open_callbacks(&_source, &_file, nullptr, 0, callbacks);
        if (error) {
            _file = {};
            throw WavError(_label + ": " + Reason(error));
        }
        const vorbis_info* info = ov_info(&_file, -1);
        const ogg_int64_t frames = ov_pcm_total(&_file, -1);
        if (!info || ov_streams(&_file) != 1 || frames < 0) {
            ov_clear(&_file);
            throw WavError(_label + ": broken Vorbis data");
        }
        _format = {static_cast<int>(info->rate), info->channels, static_cast<std::size_t>(frames)};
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
