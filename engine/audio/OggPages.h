// The checks an Ogg Vorbis file passes before any decoder sees it: its pages walked (bad
// checksums and stray bytes skipped, as a decoder skips them), one logical stream, packets
// and headers within the limits, and the three Vorbis headers read far enough to bound
// what a decoder allocates for them: the channels, the rate, the comment count and lengths,
// and the codebooks of the setup header (their tables are what a decoder sizes from the
// file). Limits::Ogg* say how far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Engine {

struct OggLayout {
    int channels = 0;
    int sampleRate = 0;
    std::uint64_t codebookBytes = 0;  // what the setup's codebooks claim, estimated
    std::uint64_t frames = 0;         // the end position of the last page that gives one
};

// Throws WavError "LABEL: REASON" when the bytes are not one Ogg Vorbis stream within the
// limits: not Ogg, more than one stream, a packet or the headers past their limits, broken
// or cut-short headers, more than two channels, a rate outside the limits, a comment header
// whose counts or lengths overrun it, codebooks past their limit.
OggLayout CheckOggLayout(std::span<const std::uint8_t> bytes, const std::string& label);

// The checksum of a whole page (its own checksum field counts as zero), for writers of pages.
std::uint32_t OggPageChecksum(std::span<const std::uint8_t> page);

}  // namespace Engine
