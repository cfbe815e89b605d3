// The finger that drives the pointer, for every platform that reports several.
#include "engine/input/PrimaryTouch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Engine::PrimaryTouch;
using Kind = Engine::PointerEvent::Kind;
using Phase = PrimaryTouch::Phase;

// One call to Filter and the answer it must give; an empty `expected` means that the call must
// yield no pointer event.
struct Step {
    std::int64_t finger;
    Phase phase;
    std::optional<Kind> expected;
};
struct TouchCase {
    const char* name;
    std::vector<Step> steps;
    // gtest finds this by argument-dependent lookup and prints the case by its name instead of by
    // its raw bytes.
    friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
};

class PrimaryTouchSequence : public testing::TestWithParam<TouchCase> {};

TEST_P(PrimaryTouchSequence, GivesThePointerEventsOfTheDrivingFingerOnly) {
    // One filter serves the whole case, so each step is judged against the state that the steps
    // before it left behind.
    PrimaryTouch touch;
    int n = 0;
    for (const Step& s : GetParam().steps) {
        EXPECT_EQ(touch.Filter(s.finger, s.phase), s.expected) << "step " << n;
        ++n;
    }
}

// The finger ids matter. Finger 2 goes down while 1 drives and lifts after 1 has gone, so its late
// Up must not pass for a Release. Finger 0 shows that a zero id is not mistaken for "no finger".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrimaryTouchSequence,
    testing::Values(TouchCase{"OneFingerTap",
                              {{4, Phase::Down, Kind::Press},
                               {4, Phase::Move, Kind::Move},
                               {4, Phase::Up, Kind::Release}}},
                    TouchCase{"SecondFingerIsIgnoredForItsWholeTouch",
                              {{1, Phase::Down, Kind::Press},
                               {2, Phase::Down, std::nullopt},
                               {2, Phase::Move, std::nullopt},
                               {1, Phase::Move, Kind::Move},
                               {1, Phase::Up, Kind::Release},
                               // lifting the ignored finger after the first is gone drives nothing
                               {2, Phase::Up, std::nullopt}}},
                    TouchCase{"NextTouchAfterTheLiftDrives",
                              {{1, Phase::Down, Kind::Press},
                               {1, Phase::Up, Kind::Release},
                               {9, Phase::Down, Kind::Press},
                               {9, Phase::Up, Kind::Release}}},
                    TouchCase{"MoveOrLiftWithoutADownIsIgnored",
                              {{3, Phase::Move, std::nullopt}, {3, Phase::Up, std::nullopt}}},
                    TouchCase{"FingerIdZeroDrivesLikeAnyOther",
                              {{0, Phase::Down, Kind::Press}, {0, Phase::Up, Kind::Release}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Finger 5 is never lifted, so without Reset the Down of finger 6 would be ignored as a second
// finger. The Press at the end shows that the filter really accepts a new driver, beyond what
// IsDown reports.
TEST(PrimaryTouch, ResetForgetsTheDrivingFinger) {
    PrimaryTouch touch;
    touch.Filter(5, Phase::Down);
    EXPECT_TRUE(touch.IsDown());
    touch.Reset();
    EXPECT_FALSE(touch.IsDown());
    EXPECT_EQ(touch.Filter(6, Phase::Down), Kind::Press);
}

}  // namespace
