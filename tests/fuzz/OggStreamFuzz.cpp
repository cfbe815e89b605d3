// Ogg Vorbis streams, the way a voice plays them: opened, read to the end in pieces of odd
// sizes, rewound and filled into buffers as a voice fills them, once through and looping.
// Every read gives whole frames, never more than asked, and every fill ends. The first byte picks
// how the rest is taken: 0 as it is, 1 with every page's checksum made right first, so that changes
// inside pages reach the decoder instead of being skipped as damaged pages.
#include <algorithm>
#include <vector>

#include "engine/audio/OggPages.h"
#include "engine/audio/OggVorbis.h"
#include "engine/io/ContentLimits.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {
namespace {

// Rewrites the checksum of each page that the bytes hold whole.
void FixChecksums(std::vector<std::uint8_t>& bytes) {
    for (std::size_t at = 0; at + 27 <= bytes.size(); ++at) {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' ||
            bytes[at + 3] != 'S')
            continue;
        const std::size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) break;
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) length += bytes[at + 27 + i];
        if (at + length > bytes.size()) break;
        const std::uint32_t crc = Engine::OggPageChecksum(std::span(bytes).subspan(at, length));
        for (int k = 0; k < 4; ++k) bytes[at + 22 + k] = std::uint8_t(crc >> (8 * k));
        at += length - 1;
    }
}

// Frames to the end, read in pieces of a few odd sizes; at most `cap`.
std::size_t ReadToEnd(Engine::OggStream& stream, std::size_t cap) {
    const auto channels = static_cast<std::size_t>(stream.Format().channels);
    std::vector<std::int16_t> piece(4099 * channels);
    std::size_t total = 0;
    for (std::size_t n = 0; total < cap; ++n) {
        const std::size_t ask = (n % 3 == 0 ? 1 : n % 3 == 1 ? 777 : 4099);
        const std::size_t got = stream.Read(std::span(piece).first(ask * channels));
        FuzzCheck(got <= ask, "never more frames than asked");
        if (got == 0) break;
        total += got;
    }
    return total;
}

}  // namespace

int OggStream(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (data[0] == 1) FixChecksums(bytes);
    std::unique_ptr<Engine::OggStream> stream;
    try {
        stream = std::make_unique<Engine::OggStream>(bytes, "fuzz.ogg");
    } catch (const Engine::WavError&) {
        return 0;
    }
    const Engine::OggFormat& f = stream->Format();
    FuzzCheck(f.channels == 1 || f.channels == 2, "mono or stereo");
    FuzzCheck(f.sampleRate >= Engine::Limits::MinSampleRate &&
                  f.sampleRate <= Engine::Limits::MaxSampleRate,
              "a sample rate within the limits");
    FuzzCheck(f.frames > 0, "some sound");
    // A stream of tiny packets can be long; what matters is that reading it ends.
    constexpr std::size_t Cap = 1 << 22;
    const auto channels = static_cast<std::size_t>(f.channels);
    std::vector<std::int16_t> buffer(8192 * channels);
    try {
        ReadToEnd(*stream, Cap);
        // As a voice's buffers are filled: once through, then looping for a few buffers.
        for (const bool loop : {false, true}) {
            stream->Rewind();
            for (std::size_t n = 0; n < (loop ? 8 : Cap / 8192); ++n) {
                const Engine::StreamFill fill =
                    Engine::FillFromStream(*stream, buffer, f.channels, loop);
                FuzzCheck(fill.frames <= 8192, "a fill within its buffer");
                if (fill.ended) break;
                FuzzCheck(loop || fill.frames == 8192, "a fill short only at the end");
            }
        }
    } catch (const Engine::WavError&) {
    }
    return 0;
}

}  // namespace Fuzz
