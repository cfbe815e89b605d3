/*
 * Checks WAV reading and writing against files assembled byte by byte in memory. A layout goes
 * through the builder to become a complete file image, which a table pairs with either the samples
 * it must decode to or a part of the error it must raise. Each table row is run twice over, first
 * parsed straight from memory, then written to a temporary folder and read through an audio clip,
 * so both routes must agree. The last tests cover a round trip through disk, a missing file, and a
 * file that changes after its reader or clip has met it.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>

#include "AudioTestSupport.h"
#include "support/TempFolder.h"

namespace {

using Engine::WavData;
using Engine::WavError;
using Bytes = std::vector<std::uint8_t>;

// Shifting sends the least significant byte first, the order WAV uses, whatever the byte order of
// the machine running the test.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Copies exactly four characters without the terminator, so a shorter tag must bring its own
// padding, as "fmt " does with its space.
void Tag(Bytes& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// A WAV file written by hand: the header fields as given, chunks in the order given.
struct WavLayout {
    // 1 is integer PCM and 3 is IEEE float. In an extensible file this value moves into the
    // sub-format and 0xFFFE takes its place.
    std::uint16_t encoding = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    bool extensible = false;
    Bytes data;
    bool listChunkFirst = false;  // an odd-sized chunk the reader must skip
    // Added only to the size the data chunk declares, never to the bytes written, so a positive
    // value makes the header promise more than the file holds.
    std::int64_t dataSizeDelta = 0;
};

Bytes Build(const WavLayout& s) {
    Bytes fmt;
    Put16(fmt, s.extensible ? 0xFFFE : s.encoding);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Bytes per second, then bytes per frame: 16-bit mono at 8000 Hz gives 16000 and 2.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, std::uint16_t(s.channels * s.bits / 8));
    Put16(fmt, s.bits);
    if (s.extensible) {
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        Put32(fmt, 0);
        Put16(fmt, s.encoding);  // first two bytes of the sub-format GUID
        // Completes the 16-byte GUID with zeros. The extension is then 2 + 4 + 16 = 22 bytes, the
        // size written above, and the whole format chunk 40.
        fmt.resize(fmt.size() + 14, 0);
    }
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF size stays zero even in files that must decode, so these tests rely on a reader
    // that does not hold it against the file.
    Put32(b, 0);
    Tag(b, "WAVE");
    if (s.listChunkFirst) {
        Tag(b, "LIST");
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    Tag(b, "fmt ");
    Put32(b, std::uint32_t(fmt.size()));
    b.insert(b.end(), fmt.begin(), fmt.end());
    Tag(b, "data");
    // The sum is made in signed 64 bits, so that a negative delta is applied before the result is
    // narrowed.
    Put32(b, std::uint32_t(std::int64_t(s.data.size()) + s.dataSizeDelta));
    b.insert(b.end(), s.data.begin(), s.data.end());
    return b;
}

Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t bits;
        // Takes the bit pattern of the float; converting the value instead would turn -0.5 into an
        // integer.
        std::memcpy(&bits, &v, 4);
        Put32(b, bits);
    }
    return b;
}

Bytes DoubleBytes(std::initializer_list<double> values) {
    Bytes b;
    for (double v : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        // Low half before high half, which makes the eight bytes little-endian as a whole.
        Put32(b, std::uint32_t(bits));
        Put32(b, std::uint32_t(bits >> 32));
    }
    return b;
}

struct DecodeCase {
    const char* name;
    Bytes file;  // at 8000 Hz
    std::vector<std::int16_t> expected;
    int channels = 1;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class WavDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecodeTest, EveryEncodingBecomesTheSame16BitSamples) {
    const DecodeCase& c = GetParam();
    const WavData wav = Engine::ParseWav(c.file, c.name);
    EXPECT_EQ(wav.sampleRate, 8000);
    EXPECT_EQ(wav.channels, c.channels);
    EXPECT_EQ(wav.samples, c.expected);

    // A clip of the same file, read at its first use: 16-bit PCM as stored, the rest converted.
    TestSupport::TempFolder folder;
    const std::filesystem::path file = folder.path / "decode.wav";
    TestSupport::WriteBytes(file, std::string(c.file.begin(), c.file.end()));
    const Engine::AudioClipRef clip = Engine::AudioClip::FromFile("decode", file);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), c.channels);
    const auto samples = clip->Samples();
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.end()), c.expected);
}

// Full scale, half scale negative, zero in each encoding.
std::vector<DecodeCase> DecodeCases() {
    std::vector<DecodeCase> c;
    // 8-bit WAV samples are unsigned around 128: (255 - 128) * 256 = 32512 and (64 - 128) * 256 =
    // -16384, so full scale falls short of 32767.
    c.push_back({"pcm8", Build({.bits = 8, .data = {255, 64, 128}}), {32512, -16384, 0}});
    c.push_back({"pcm16", Build({.data = {0xFF, 0x7F, 0x00, 0xC0, 0, 0}}), {32767, -16384, 0}});
    // The top two of three bytes decide the result: 0x7FFFFF becomes 0x7FFF, and 0xC00000 becomes
    // 0xC000, which is -16384.
    c.push_back({"pcm24",
                 Build({.bits = 24, .data = {0xFF, 0xFF, 0x7F, 0, 0, 0xC0, 0, 0, 0}}),
                 {32767, -16384, 0}});
    c.push_back({"pcm32",
                 Build({.bits = 32, .data = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0xC0, 0, 0, 0, 0}}),
                 {32767, -16384, 0}});
    c.push_back({"float32",
                 Build({.encoding = 3, .bits = 32, .data = FloatBytes({1.0f, -0.5f, 0.0f})}),
                 {32767, -16384, 0}});
    c.push_back({"float32 beyond full scale is clipped",
                 Build({.encoding = 3, .bits = 32, .data = FloatBytes({2.0f, -3.0f})}),
                 {32767, -32768}});
    c.push_back({"float64",
                 Build({.encoding = 3, .bits = 64, .data = DoubleBytes({1.0, -0.5, 0.0})}),
                 {32767, -16384, 0}});
    c.push_back({"extensible pcm16",
                 Build({.extensible = true, .data = {0xFF, 0x7F, 0x00, 0xC0}}),
                 {32767, -16384}});
    c.push_back({"stereo keeps interleaving",
                 Build({.channels = 2, .data = {1, 0, 2, 0, 3, 0, 4, 0}}),
                 {1, 2, 3, 4},
                 2});
    // A reader that forgot the pad byte would look for the next chunk one byte early and miss the
    // format.
    c.push_back({"chunks before the format are skipped, padding included",
                 Build({.data = {5, 0}, .listChunkFirst = true}),
                 {5}});
    // Three bytes hold one 16-bit mono frame and half of another; the 9 must not surface as a
    // sample.
    c.push_back({"a partial last frame is dropped", Build({.data = {7, 0, 9}}), {7}});
    return c;
}

INSTANTIATE_TEST_SUITE_P(Table, WavDecodeTest, testing::ValuesIn(DecodeCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must still differ after the replacement.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

struct BrokenCase {
    const char* name;
    Bytes bytes;
    const char* reason;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenWavTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWavTest, IsRefusedWithTheFileAndTheReason) {
    const BrokenCase& c = GetParam();
    try {
        Engine::ParseWav(c.bytes, "sounds/broken.wav");
        FAIL() << "no error";
    } catch (const WavError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/broken.wav"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }

    // A clip of the file says the same, at its first use and again at the next.
    TestSupport::TempFolder folder;
    const std::filesystem::path file = folder.path / "broken.wav";
    TestSupport::WriteBytes(file, std::string(c.bytes.begin(), c.bytes.end()));
    std::string expected;
    try {
        // Parsed again under the real path, because the message contains the name given and the
        // clip must report the same text.
        Engine::ParseWav(c.bytes, file.string());
    } catch (const WavError& e) {
        expected = e.what();
    }
    // Stands outside the try block: making the clip must not throw, only using it.
    const Engine::AudioClipRef clip = Engine::AudioClip::FromFile("broken", file);
    for (int use = 0; use < 2; ++use) {
        try {
            clip->Load();
            FAIL() << "no error";
        } catch (const WavError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

// Keeps the chunk's size, so the chunks after it can still be found. The search starts past the
// 12-byte RIFF header, goes byte by byte and stops at the first match, so the tag must not occur
// earlier in other data.
Bytes WithoutChunk(Bytes b, const char* tag) {
    // Renames the chunk so the reader no longer knows it.
    for (std::size_t i = 12; i + 4 <= b.size(); ++i)
        if (std::memcmp(b.data() + i, tag, 4) == 0) {
            std::memcpy(b.data() + i, "junk", 4);
            break;
        }
    return b;
}

std::vector<BrokenCase> BrokenCases() {
    std::vector<BrokenCase> cases;
    cases.push_back(BrokenCase{"empty", {}, "not a RIFF/WAVE file"});
    // Twelve characters, as long as a RIFF header, so the content has to be refused and not just
    // the length.
    cases.push_back(BrokenCase{
        "text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"});
    cases.push_back(
        BrokenCase{"no format", WithoutChunk(Build({.data = {1, 0}}), "fmt "), "no format chunk"});
    cases.push_back(
        BrokenCase{"no data", WithoutChunk(Build({.data = {1, 0}}), "data"), "no data chunk"});
    // The header declares 104 bytes of data where 4 follow.
    cases.push_back(
        BrokenCase{"cut short", Build({.data = {1, 0, 2, 0}, .dataSizeDelta = 100}), "cut short"});
    cases.push_back(BrokenCase{"adpcm", Build({.encoding = 2, .bits = 4, .data = {1, 2}}),
                               "unsupported encoding 2"});
    // Six bytes make one whole frame of three 16-bit channels, leaving the channel count as the
    // only thing wrong.
    cases.push_back(BrokenCase{"three channels", Build({.channels = 3, .data = {1, 0, 2, 0, 3, 0}}),
                               "3 channels"});
    cases.push_back(BrokenCase{"12-bit", Build({.bits = 12, .data = {1, 0}}), "12 bits"});
    cases.push_back(BrokenCase{"no samples", Build({}), "no samples"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenWavTest, testing::ValuesIn(BrokenCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(WavFileTest, WhatIsWrittenReadsBackAndAMissingFileIsNamed) {
    TestSupport::TempFolder folder;
    const WavData written{22050, 2, {0, 1, -1, 32767, -32768, 12345}};
    Engine::WriteWav(folder.path / "a.wav", written);
    const WavData read = Engine::ReadWav(folder.path / "a.wav");
    EXPECT_EQ(read.sampleRate, 22050);
    EXPECT_EQ(read.channels, 2);
    EXPECT_EQ(read.samples, written.samples);

    try {
        Engine::ReadWav(folder.path / "missing.wav");
        FAIL() << "no error";
    } catch (const WavError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.wav: not found"), std::string::npos);
    }
}

TEST(WavFileTest, AFileChangedUnderItsReaderIsAnErrorAndCannotHurtAReadClip) {
    TestSupport::TempFolder folder;
    const std::filesystem::path file = folder.path / "a.wav";
    WavData written{8000, 1, std::vector<std::int16_t>(8000)};  // a few pages
    // A changing pattern shows misplaced samples, which silence would hide. It wraps past 32767:
    // sample 4682 is 32774, stored as -32762.
    for (std::size_t i = 0; i < written.samples.size(); ++i)
        written.samples[i] = std::int16_t(i * 7);

    // Cut short between the header and the samples.
    Engine::WriteWav(file, written);
    // Opened while the file is whole, so the sample count below is still the full 8000 after the
    // cut.
    const Engine::WavFileReader reader(file);
    ASSERT_TRUE(reader.IsRaw());
    std::filesystem::resize_file(file, 100);
    std::vector<std::int16_t> out(reader.SampleCount());
    try {
        reader.ReadRaw(out);
        FAIL() << "no error";
    } catch (const WavError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": cut short while being read");
    }

    // Cut and rewritten after a clip read it: the clip keeps what it read.
    Engine::WriteWav(file, written);
    const Engine::AudioClipRef clip = Engine::AudioClip::FromFile("a", file);
    // Has to come before the file changes, since a clip reads its file only at first use.
    clip->Load();
    // A clip still leaning on the file would now find nothing, and after the rewrite three samples
    // in place of 8000.
    std::filesystem::resize_file(file, 0);
    Engine::WriteWav(file, {8000, 1, {1, 2, 3}});
    const auto samples = clip->Samples();
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.end()), written.samples);
}

}  // namespace
