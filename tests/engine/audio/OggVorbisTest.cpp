// Ogg Vorbis clips: decoded to the samples they were made from (small fixtures made with sox),
// as a stream, refused with the file and the reason when broken, and found by the clip library
// where a sounds folder holds them instead of WAV files.
#include "engine/audio/OggVorbis.h"

#include <gtest/gtest.h>

#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClipLibrary.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::WavError;

// Decodes small Ogg Vorbis fixtures and compares length, pitch and peak with the known tones they
// hold, then checks how bad files are refused and how the clip library chooses between formats.
// ReadAll drains a stream into interleaved samples and Channel picks one channel out of them for
// the measures in AudioTest. Streams keep their position, so a second pass needs a Rewind.
// Failures are expected as WavError, the same type for Ogg files as for WAV.
const fs::path Fixtures = fs::path(TR_FIXTURES_DIR) / "sounds";

// One channel of interleaved samples, as floats in -1..1.
std::vector<float> Channel(const std::vector<std::int16_t>& samples, int channels, int channel) {
    std::vector<float> out;
    // Samples alternate between channels, so with two channels, channel 1 is found at 1, 3, 5 and
    // so on.
    for (std::size_t i = channel; i < samples.size(); i += channels)
        out.push_back(samples[i] / 32768.0f);
    return out;
}

// The rest of the stream, read in odd-sized pieces.
std::vector<std::int16_t> ReadAll(Engine::OggStream& stream) {
    const int channels = stream.Format().channels;
    // The piece holds 1001 frames whatever the channel count. tone.ogg with its 5512 frames fills
    // it five times and leaves 507 for a shorter last read, so partial pieces are covered too.
    std::vector<std::int16_t> all, piece(1001 * channels);
    // Read counts frames, not samples, hence the factor when appending; zero marks the end.
    // Appending the whole piece would add stale samples after a short read.
    while (const std::size_t frames = stream.Read(piece))
        all.insert(all.end(), piece.begin(), piece.begin() + frames * channels);
    return all;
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
    Engine::OggStream stream(Fixtures / c.file);
    const Engine::OggFormat& f = stream.Format();
    EXPECT_EQ(f.sampleRate, c.rate);
    ASSERT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.frames, c.frames);
    // The length can also be asked for without keeping a stream, and both ways must agree.
    EXPECT_EQ(Engine::ReadOggFormat(Fixtures / c.file).frames, c.frames);
    const std::vector<std::int16_t> samples = ReadAll(stream);
    // Frames count once for all channels: duet.ogg has 22050 frames and so 44100 samples.
    EXPECT_EQ(samples.size(), c.frames * c.channels) << "the stream's exact length is kept";
    for (int ch = 0; ch < c.channels; ++ch) {
        const std::vector<float> s = Channel(samples, c.channels, ch);
        EXPECT_NEAR(AudioTest::Frequency(s, c.rate), c.hz[ch], 2.0) << "channel " << ch;
        EXPECT_NEAR(AudioTest::Peak(s), c.peak, 0.03) << "channel " << ch;
    }
    stream.Rewind();
    // Compared sample for sample, so state left in the decoder from the first pass would show.
    EXPECT_EQ(ReadAll(stream), samples) << "the same samples after a rewind";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OggDecode,
                         testing::Values(DecodeCase{"tone.ogg", 22050, 1, 5512, {440}, 0.5},
                                         DecodeCase{"duet.ogg", 44100, 2, 22050, {440, 660}, 0.25}),
                         [](const auto& info) {
                             // The stem drops the extension, because gtest allows only letters,
                             // digits and underscores in parameter names and would refuse the dot.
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
    // The tone is so short that half of its file still ends within the headers, which is why that
    // cut is reported as broken headers and not as missing sound.
    const Case cases[] = {
        {"empty", {}, "empty file"},
        {"text", {'n', 'o', 't', ' ', 'o', 'g', 'g'}, "not an Ogg Vorbis file"},
        {"cut in the headers",
         {whole.begin(), whole.begin() + whole.size() / 2},
         "broken or cut-short Vorbis headers"},
    };
    TestSupport::TempFolder folder("ogg-broken");
    const fs::path path = folder / "x.ogg";
    for (const Case& c : cases) {
        TestSupport::WriteBytes(path, std::string(c.bytes.begin(), c.bytes.end()));
        try {
            Engine::OggStream stream(path);
            // Reached only when the constructor did not throw. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.name << ": opened";
        } catch (const WavError& e) {
            const std::string message = e.what();
            // rfind with position 0 tests for a prefix: the message has to start with the path,
            // not just contain it.
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << c.name << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        }
    }
    // Some systems let a folder be opened like a file and fail only on reading, so this case is
    // checked apart from a missing file.
    EXPECT_THROW(Engine::OggStream(folder.path), WavError) << "a folder is no sound file";
    EXPECT_THROW(Engine::ReadOggFormat(folder / "missing.ogg"), WavError);
}

TEST(OggFile, TheClipLibraryTakesOggWhereNoWavIs) {
    TestSupport::TempFolder folder("ogg-library");
    fs::copy_file(Fixtures / "tone.ogg", folder / "tone.ogg");
    fs::copy_file(Fixtures / "duet.ogg", folder / "both.ogg");
    // The rate of 8000 tells the files apart: the Ogg file of the same name has 44100.
    Engine::WriteWav(folder / "both.wav", {8000, 1, std::vector<std::int16_t>(800, 7)});

    Engine::AudioClipLibrary library(folder.path);
    EXPECT_EQ(library.Get("tone")->SampleRate(), 22050);
    EXPECT_EQ(library.Get("both")->SampleRate(), 8000) << "the WAV comes first";
    // The folder holds three files but two names, tone and both.
    EXPECT_EQ(library.LoadAll(), 2u) << "one clip for NAME.wav and NAME.ogg";
    EXPECT_EQ(library.FileOf("none"), folder / "none.wav") << "a missing clip names its WAV";
}

}  // namespace
