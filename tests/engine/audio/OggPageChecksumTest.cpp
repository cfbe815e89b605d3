// Page checksums: the table-driven checksum against the plain bit-at-a-time definition, over
// every length around the checksum's own field and the eight-byte steps, and against the
// checksum a real page carries.
#include "engine/audio/OggPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// CRC-32, polynomial 0x04c11db7, most significant bit first, bytes 22-25 counted as zero.
std::uint32_t BitByBit(const std::vector<std::uint8_t>& page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        crc ^= std::uint32_t(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? crc << 1 ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

TEST(OggPageChecksumTest, MatchesTheDefinitionAtEveryLength) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t seed = 12345;
    for (std::size_t length = 0; length <= 300; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(Engine::OggPageChecksum(bytes), BitByBit(bytes));
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
}

TEST(OggPageChecksumTest, MatchesTheChecksumOfARealPage) {
    std::ifstream in(std::string(TR_FIXTURES_DIR) + "/sounds/tone.ogg", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(file.size(), 27u);
    std::size_t length = 27 + file[26];
    ASSERT_GE(file.size(), length);
    for (std::size_t i = 0; i < file[26]; ++i) length += file[27 + i];
    ASSERT_GE(file.size(), length);
    const std::uint32_t stored = std::uint32_t(file[22]) | std::uint32_t(file[23]) << 8 |
                                 std::uint32_t(file[24]) << 16 | std::uint32_t(file[25]) << 24;
    EXPECT_EQ(Engine::OggPageChecksum(std::span(file).first(length)), stored);
}

}  // namespace
