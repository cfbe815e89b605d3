// A stream decoded ahead on its own thread reads exactly as the stream it wraps: the same
// samples, short reads at the clip's end, rewinds from the end and from the middle, loops of
// clips shorter than a buffer, a clip with nothing in it, and a decoder error where it falls.
// A small ring makes the decoder wrap around it and wait for the reader.
#include "engine/audio/AudioStreamAhead.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace {

constexpr int Channels = 2;

// A clip of `frames` frames whose samples count up (left) and down (right); it fails with
// WavError on a read that reaches frame `failAt` (none when past the end), as a decoder does:
// the frames of that read are lost.
class CountingStream final : public Engine::AudioStream {
public:
    CountingStream(std::size_t frames, std::size_t failAt) : _frames(frames), _failAt(failAt) {}
    std::size_t Read(std::span<std::int16_t> out) override {
        std::size_t n = 0;
        for (; n < out.size() / Channels && _at < _frames; ++n, ++_at) {
            if (_at == _failAt) {
                _at -= n;
                throw Engine::WavError("counting.ogg: broken packet");
            }
            out[n * Channels] = static_cast<std::int16_t>(_at % 30000);
            out[n * Channels + 1] = static_cast<std::int16_t>(-static_cast<int>(_at % 30000));
        }
        return n;
    }
    void Rewind() override { _at = 0; }

private:
    std::size_t _frames, _failAt, _at = 0;
};

// Steps: "rN" reads N frames, "w" rewinds, "lN" / "oN" fills a buffer of N frames looping /
// once. The log holds each step's frames and samples, or "error" for a WavError.
std::vector<std::string> Play(Engine::AudioStream& stream, const std::vector<std::string>& steps) {
    std::vector<std::string> log;
    for (const std::string& step : steps) {
        try {
            if (step == "w") {
                stream.Rewind();
                continue;
            }
            std::vector<std::int16_t> buffer(std::stoul(step.substr(1)) * Channels, 7);
            std::size_t frames = 0;
            const char* ended = "";
            if (step[0] == 'r') {
                frames = stream.Read(buffer);
            } else {
                const Engine::StreamFill fill =
                    Engine::FillFromStream(stream, buffer, Channels, step[0] == 'l');
                frames = fill.frames;
                if (fill.ended) ended = " ended";
            }
            std::ostringstream line;
            line << step << ": " << frames << ended << " |";
            for (std::size_t i = 0; i < frames * Channels; ++i) line << ' ' << buffer[i];
            log.push_back(line.str());
        } catch (const Engine::WavError& e) {
            std::ostringstream line;
            line << step << ": error " << e.what();
            log.push_back(line.str());
        }
    }
    return log;
}

struct AheadCase {
    const char* name;
    std::size_t frames, failAt;
    std::vector<std::string> steps;
};
void PrintTo(const AheadCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioStreamAheadTest : public testing::TestWithParam<AheadCase> {};

TEST_P(AudioStreamAheadTest, ReadsAsTheStreamItWraps) {
    const AheadCase& c = GetParam();
    constexpr std::size_t Ring = 3000;  // a little over one decoded piece
    CountingStream plain(c.frames, c.failAt);
    Engine::AudioStreamAhead ahead(std::make_unique<CountingStream>(c.frames, c.failAt), Channels,
                                   Ring);
    EXPECT_EQ(Play(ahead, c.steps), Play(plain, c.steps));
}

constexpr std::size_t Never = ~std::size_t(0);

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioStreamAheadTest,
    testing::Values(
        AheadCase{"InPiecesToPastTheEnd", 10000, Never, {"r1", "r4099", "r3000", "r5000", "r9"}},
        AheadCase{"RewindAtTheEndGoesOnWithTheNextLap",
                  5000,
                  Never,
                  {"r6000", "w", "r100", "r6000", "r1", "w", "w", "r20"}},
        AheadCase{"RewindFromTheMiddleStartsAgain",
                  9000,
                  Never,
                  {"r4500", "w", "r3", "r9000", "w", "r10"}},
        AheadCase{"RewindAtTheStartChangesNothing", 700, Never, {"w", "r10", "w", "w", "r10"}},
        AheadCase{"LoopsAcrossManyShortLaps", 37, Never, {"l8192", "l8192", "o100", "l50"}},
        AheadCase{"LoopingFillsOfALongClip", 12000, Never, {"l8192", "l8192", "l8192", "o8192"}},
        AheadCase{"AClipWithNothingEnds", 0, Never, {"l100", "w", "r5", "o10", "l10"}},
        AheadCase{"AnErrorAtTheFirstFrame", 100, 0, {"r10", "w", "r10", "l10"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The decoder reads pieces of its own size, so an error loses other frames than the caller's
// read would: what comes before it is the clip, then the error, again until a rewind.
TEST(AudioStreamAheadErrorTest, TheClipUpToTheErrorThenTheErrorUntilARewind) {
    constexpr std::size_t FailAt = 4321;
    Engine::AudioStreamAhead ahead(std::make_unique<CountingStream>(6000, FailAt), Channels, 3000);
    for (int lap = 0; lap < 2; ++lap) {
        std::size_t at = 0;
        std::vector<std::int16_t> piece(1000 * Channels);
        try {
            while (true) {
                const std::size_t got = ahead.Read(piece);
                ASSERT_GT(got, 0u) << "ended instead of failing";
                for (std::size_t i = 0; i < got; ++i, ++at)
                    ASSERT_EQ(piece[i * Channels], static_cast<std::int16_t>(at));
            }
        } catch (const Engine::WavError& e) {
            EXPECT_STREQ(e.what(), "counting.ogg: broken packet");
        }
        EXPECT_LE(at, FailAt);
        EXPECT_THROW(ahead.Read(piece), Engine::WavError);
        ahead.Rewind();
    }
}

// Destroyed while its decoder waits for room, and while it decodes.
TEST(AudioStreamAheadLifeTest, StopsItsDecoderWhenDestroyed) {
    for (int i = 0; i < 20; ++i) {
        Engine::AudioStreamAhead ahead(std::make_unique<CountingStream>(100000, Never), Channels,
                                       4096);
        if (i % 2) {
            std::vector<std::int16_t> piece(1000 * Channels);
            EXPECT_EQ(ahead.Read(piece), 1000u);
        }
    }
}

}  // namespace
