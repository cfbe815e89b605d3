// Ogg Vorbis clips: decoded to the samples they were made from (small fixtures made with sox),
// whole or as a stream, refused with the file and the reason when broken, and found by the
// clip library where a sounds folder holds them instead of WAV files.
#include "engine/audio/OggVorbis.h"

#include <gtest/gtest.h>

#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClipLibrary.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::WavError;

const fs::path Fixtures = fs::path(TR_FIXTURES_DIR) / "sounds";

// One channel of interleaved samples, as floats in -1..1.
std::vector<float> Channel(const Engine::WavData& d, int channel) {
    std::vector<float> out;
    for (std::size_t i = channel; i < d.samples.size(); i += d.channels)
        out.push_back(d.samples[i] / 32768.0f);
    return out;
}

struct DecodeCase {
    const char* file;
    int rate, channels;
    std::size_t frames;
    std::vector<double> hz;  // of each channel
    double peak;             // of each channel
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.file; }
};

class OggDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(OggDecode, GivesTheSoundItWasMadeFrom) {
    const DecodeCase& c = GetParam();
    const Engine::WavData d = Engine::ReadOgg(Fixtures / c.file);
    EXPECT_EQ(d.sampleRate, c.rate);
    ASSERT_EQ(d.channels, c.channels);
    EXPECT_EQ(d.samples.size(), c.frames * c.channels) << "the stream's exact length is kept";
    for (int ch = 0; ch < c.channels; ++ch) {
        const std::vector<float> s = Channel(d, ch);
        EXPECT_NEAR(AudioTest::Frequency(s, d.sampleRate), c.hz[ch], 2.0) << "channel " << ch;
        EXPECT_NEAR(AudioTest::Peak(s), c.peak, 0.03) << "channel " << ch;
    }

    // A stream read in odd-sized pieces gives the same samples, and again after a rewind.
    Engine::OggStream stream(Fixtures / c.file);
    EXPECT_EQ(stream.Format().frames, c.frames);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::int16_t> streamed, piece(1001 * c.channels);
        while (const std::size_t frames = stream.Read(piece))
            streamed.insert(streamed.end(), piece.begin(), piece.begin() + frames * c.channels);
        EXPECT_EQ(streamed, d.samples) << "pass " << pass;
        stream.Rewind();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OggDecode,
                         testing::Values(DecodeCase{"tone.ogg", 22050, 1, 5512, {440}, 0.5},
                                         DecodeCase{"duet.ogg", 44100, 2, 22050, {440, 660}, 0.25}),
                         [](const auto& info) {
                             return std::string(fs::path(info.param.file).stem());
                         });

TEST(OggFile, BrokenFilesAreRefusedNamingTheFileAndTheReason) {
    const std::string file = TestSupport::ReadBytes(Fixtures / "tone.ogg");
    const std::vector<std::uint8_t> whole(file.begin(), file.end());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "empty file"},
        {"text", {'n', 'o', 't', ' ', 'o', 'g', 'g'}, "not an Ogg Vorbis file"},
        {"cut in the headers",
         {whole.begin(), whole.begin() + whole.size() / 2},
         "broken or cut-short Vorbis headers"},
    };
    for (const Case& c : cases) {
        try {
            const Engine::WavData d = Engine::ParseOgg(c.bytes, "sounds/x.ogg");
            ADD_FAILURE() << c.name << ": decoded " << d.samples.size() << " samples";
        } catch (const WavError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("sounds/x.ogg: ", 0), 0u) << c.name << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        }
    }
    EXPECT_THROW(Engine::ReadOgg(Fixtures / "missing.ogg"), WavError);

    // Streams open by file name: the same refusals, naming the file.
    TestSupport::TempFolder folder("ogg-broken");
    for (const Case& c : cases) {
        const fs::path path = folder / "x.ogg";
        TestSupport::WriteBytes(path, std::string(c.bytes.begin(), c.bytes.end()));
        try {
            Engine::OggStream stream(path);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const WavError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << c.name;
        }
    }
    EXPECT_THROW(Engine::OggStream(folder.path), WavError) << "a folder is no sound file";
    EXPECT_THROW(Engine::ReadOggFormat(folder / "missing.ogg"), WavError);
}

TEST(OggFile, TheClipLibraryTakesOggWhereNoWavIs) {
    TestSupport::TempFolder folder("ogg-library");
    fs::copy_file(Fixtures / "tone.ogg", folder / "tone.ogg");
    fs::copy_file(Fixtures / "duet.ogg", folder / "both.ogg");
    Engine::WriteWav(folder / "both.wav", {8000, 1, std::vector<std::int16_t>(800, 7)});

    Engine::AudioClipLibrary library(folder.path);
    EXPECT_EQ(library.Get("tone")->SampleRate(), 22050);
    EXPECT_EQ(library.Get("both")->SampleRate(), 8000) << "the WAV comes first";
    EXPECT_EQ(library.LoadAll(), 2u) << "one clip for NAME.wav and NAME.ogg";
    EXPECT_EQ(library.FileOf("none"), folder / "none.wav") << "a missing clip names its WAV";
}

}  // namespace
