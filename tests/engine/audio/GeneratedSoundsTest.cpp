// The game's sounds as the build generated them, read as the game reads them (the music
// decoded from its Ogg Vorbis files): measured, since nobody listens in a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/WavFile.h"

namespace {

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
    // FNV-1a of the generator's sample bytes (for the music, as it wrote them before encoding).
    // The generator makes the same samples with any compiler, build type or machine; change
    // these only together with the generator.
    std::uint64_t hash;
    bool streamed = false;  // music: an Ogg Vorbis file, played from a stream
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneratedSoundTest : public testing::TestWithParam<SoundCase> {
protected:
    // The clip's samples as the game plays them.
    static Engine::WavData Read(const char* name) {
        Engine::AudioClipLibrary library(std::filesystem::path(TR_CONTENT_DIR) / "sounds");
        const Engine::AudioClipRef clip = library.Get(name);
        Engine::WavData out{clip->SampleRate(), clip->Channels(), {}};
        out.samples.resize(clip->Frames() * std::size_t(clip->Channels()));
        const std::size_t frames = clip->OpenStream()->Read(out.samples);
        EXPECT_EQ(frames, clip->Frames()) << "the stream ends early";
        return out;
    }
    // The samples the generator made.
    static Engine::WavData Generated(const SoundCase& c) {
        return c.streamed ? Engine::ReadWav(std::filesystem::path(TR_SOUND_REFERENCE_DIR) /
                                            (std::string(c.name) + ".wav"))
                          : Read(c.name);
    }
    static double Level(std::int16_t s) { return std::abs(double(s)) / 32768.0; }
    static double Peak(std::span<const std::int16_t> s) {
        double peak = 0.0;
        for (auto v : s) peak = std::max(peak, Level(v));
        return peak;
    }
};

TEST_P(GeneratedSoundTest, HasItsLengthAndASoundLevelWithoutClipping) {
    const SoundCase& c = GetParam();
    const Engine::WavData wav = Read(c.name);
    ASSERT_EQ(wav.channels, 1);
    const double seconds = double(wav.samples.size()) / wav.sampleRate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);

    double sum = 0.0;
    for (auto v : wav.samples) sum += Level(v) * Level(v);
    const double rms = std::sqrt(sum / double(wav.samples.size()));
    EXPECT_GT(rms, 0.05);  // clearly audible, about -26 dBFS or louder
    EXPECT_LT(rms, 0.35);
    const double peak = Peak(wav.samples);
    EXPECT_GT(peak, 0.5);
    EXPECT_LT(peak, 0.95);  // headroom: nothing at full scale
}

TEST_P(GeneratedSoundTest, JoinsItsLoopOrStartsAndEndsInSilence) {
    const SoundCase& c = GetParam();
    const std::vector<std::int16_t> s = Read(c.name).samples;
    // A click is a step between neighbouring samples larger than the sound itself makes.
    std::vector<int> steps(s.size() - 1);
    for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
    const auto p99 = steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), p99, steps.end());
    const int usual = *p99;
    if (c.loops) {
        EXPECT_LE(std::abs(s.front() - s.back()), usual) << "99% of steps are at most " << usual;
    } else {
        // From silence before it and into silence after it.
        EXPECT_LE(std::abs(s.front()), usual);
        EXPECT_LT(Peak(std::span(s).last(44)), 0.02);  // faded out over the last millisecond
    }
}

// The music is encoded lossily: what the game decodes stays close to what was generated.
class GeneratedMusicTest : public GeneratedSoundTest {};

TEST_P(GeneratedMusicTest, IsStoredCompressedAndPlaysAsTheGeneratorMadeIt) {
    const SoundCase& c = GetParam();
    const auto sounds = std::filesystem::path(TR_CONTENT_DIR) / "sounds";
    EXPECT_TRUE(std::filesystem::exists(sounds / (std::string(c.name) + ".ogg")));
    EXPECT_FALSE(std::filesystem::exists(sounds / (std::string(c.name) + ".wav")));
    const Engine::WavData played = Read(c.name), made = Generated(c);
    ASSERT_EQ(played.samples.size(), made.samples.size());
    double signal = 0.0, noise = 0.0;
    for (std::size_t i = 0; i < made.samples.size(); ++i) {
        const double m = made.samples[i], d = double(played.samples[i]) - m;
        signal += m * m;
        noise += d * d;
    }
    const double snrDb = noise > 0.0 ? 10.0 * std::log10(signal / noise) : 1000.0;
    EXPECT_GT(snrDb, 20.0) << "signal to noise " << snrDb << " dB";
}

TEST_P(GeneratedSoundTest, IsTheSameOnEveryBuild) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::int16_t s : Generated(GetParam()).samples)
        for (int byte = 0; byte < 2; ++byte) {
            hash ^= std::uint8_t(std::uint16_t(s) >> (8 * byte));
            hash *= 0x100000001b3ull;
        }
    EXPECT_EQ(hash, GetParam().hash) << std::hex << "0x" << hash;
}

const SoundCase Music[] = {{"Quorvane_BGM", 15.0, 30.0, true, 0xd429ae4826faec54, true},
                           {"Crazy_Fire", 5.0, 30.0, true, 0x32de5255f74ccf35, true},
                           {"GizaGiza", 5.0, 30.0, true, 0x47350ec3b3b279c8, true}};
const SoundCase Effects[] = {{"excellent", 0.2, 1.0, false, 0xbc28b4fdee1e3966},
                             {"cheer", 1.0, 2.0, false, 0xef430d4626fe3ab1},
                             {"awww", 0.5, 2.0, false, 0x5ebe0bed4bfe0924}};
const SoundCase RaceEffects[] = {{"count_beep", 0.1, 0.5, false, 0xf76191945b217c84},
                                 {"count_go", 0.3, 1.0, false, 0x33f4a1ef947433ba},
                                 {"result_fanfare", 0.6, 1.5, false, 0x9e92376d88c6acca},
                                 {"result_row", 0.05, 0.5, false, 0xea81c0e35dfe0831},
                                 {"button_click", 0.03, 0.3, false, 0xd9c4d9d739634305},
                                 {"coin", 0.1, 0.6, false, 0x3e27c257515daf0c}};
const auto CaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Music, GeneratedSoundTest, testing::ValuesIn(Music), CaseName);
INSTANTIATE_TEST_SUITE_P(Effects, GeneratedSoundTest, testing::ValuesIn(Effects), CaseName);
INSTANTIATE_TEST_SUITE_P(RaceEffects, GeneratedSoundTest, testing::ValuesIn(RaceEffects), CaseName);
INSTANTIATE_TEST_SUITE_P(Music, GeneratedMusicTest, testing::ValuesIn(Music), CaseName);

}  // namespace
