// The game's sounds as the build generated them: measured, since nobody listens in a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <span>

#include "engine/audio/WavFile.h"

namespace {

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
    // FNV-1a of the sample bytes. The generator writes the same bytes with any compiler,
    // build type or machine; change these only together with the generator.
    std::uint64_t hash;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneratedSoundTest : public testing::TestWithParam<SoundCase> {
protected:
    static Engine::WavData Read(const char* name) {
        return Engine::ReadWav(std::filesystem::path(TR_CONTENT_DIR) / "sounds" /
                               (std::string(name) + ".wav"));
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

TEST_P(GeneratedSoundTest, IsTheSameOnEveryBuild) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::int16_t s : Read(GetParam().name).samples)
        for (int byte = 0; byte < 2; ++byte) {
            hash ^= std::uint8_t(std::uint16_t(s) >> (8 * byte));
            hash *= 0x100000001b3ull;
        }
    EXPECT_EQ(hash, GetParam().hash) << std::hex << "0x" << hash;
}

INSTANTIATE_TEST_SUITE_P(
    Game, GeneratedSoundTest,
    testing::Values(SoundCase{"Quorvane_BGM", 15.0, 30.0, true, 0xd429ae4826faec54},
                    SoundCase{"Crazy_Fire", 5.0, 30.0, true, 0x32de5255f74ccf35},
                    SoundCase{"GizaGiza", 5.0, 30.0, true, 0x47350ec3b3b279c8},
                    SoundCase{"excellent", 0.2, 1.0, false, 0xbc28b4fdee1e3966},
                    SoundCase{"cheer", 1.0, 2.0, false, 0xef430d4626fe3ab1},
                    SoundCase{"awww", 0.5, 2.0, false, 0x5ebe0bed4bfe0924}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
