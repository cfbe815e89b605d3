// Pointer state across frames: every press is seen for exactly one frame, with its
// position, even when press and release arrive together.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

namespace {

using Engine::Input;
using Kind = Engine::PointerEvent::Kind;

struct Seen {
    // down and up hold for a single frame each. held is true from the frame of the press on and
    // already false in the frame of the release.
    bool down, held, up, moved;
    glm::vec2 position;
    friend bool operator==(const Seen&, const Seen&) = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{down " << s.down << ", held " << s.held << ", up " << s.up << ", moved " << s.moved
        << ", at " << s.position.x << "," << s.position.y << "}";
}

struct InputCase {
    const char* name;
    // This may be shorter than the expected states. Frames beyond its end queue nothing, which
    // leaves room for events held over from earlier frames.
    std::vector<std::vector<Engine::PointerEvent>> framesOfEvents;  // queued before each frame
    std::vector<Seen> expected;                                     // state in each frame
    friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }
};

class PointerFrames : public testing::TestWithParam<InputCase> {};

TEST_P(PointerFrames, FollowTheEvents) {
    const InputCase& c = GetParam();
    for (std::size_t f = 0; f < c.expected.size(); ++f) {
        if (f < c.framesOfEvents.size())
            for (const auto& e : c.framesOfEvents[f]) Input::Queue(e);
        // Applies what is queued, so queueing has to come before it and reading the state after
        // it. Events that do not fit into this frame stay in the queue.
        Input::BeginFrame();
        const Seen seen{Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                        Input::PointerMoved(), Input::PointerPosition()};
        EXPECT_EQ(seen, c.expected[f]) << c.name << ", frame " << f;
    }
    // The input state is static, so an event left over here would spill into the next test.
    EXPECT_EQ(Input::QueuedCount(), 0u);
}

// Three different positions, so a wrong one in a failure tells which event it came from.
const glm::vec2 A{10, 20}, B{30, 40}, C{50, 60};

// A frame takes at most one change of the button. Two taps queued together therefore need four
// frames: press at A, release at A, press at B, release at B. Moves do not wait like that: in the
// drag, B and C arrive in one frame and only C is seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerFrames,
    testing::Values(
        InputCase{"press hold release",
                  {{{Kind::Press, A}}, {}, {{Kind::Release, A}}, {}},
                  {{true, true, false, true, A},
                   {false, true, false, false, A},
                   {false, false, true, false, A},
                   {false, false, false, false, A}}},
        InputCase{"tap within one frame takes two",
                  {{{Kind::Press, A}, {Kind::Release, A}}},
                  {{true, true, false, true, A},
                   {false, false, true, false, A},
                   {false, false, false, false, A}}},
        InputCase{"two taps within one frame",
                  {{{Kind::Press, A}, {Kind::Release, A}, {Kind::Press, B}, {Kind::Release, B}}},
                  {{true, true, false, true, A},
                   {false, false, true, false, A},
                   {true, true, false, true, B},
                   {false, false, true, false, B}}},
        InputCase{"drag",
                  {{{Kind::Press, A}}, {{Kind::Move, B}, {Kind::Move, C}}, {{Kind::Release, C}}},
                  {{true, true, false, true, A},
                   {false, true, false, true, C},
                   {false, false, true, false, C}}},
        InputCase{"hover moves without pressing",
                  {{{Kind::Move, B}}},
                  {{false, false, false, true, B}, {false, false, false, false, B}}},
        InputCase{"release without press only moves",
                  {{{Kind::Release, B}}},
                  {{false, false, false, true, B}}},
        InputCase{"second press while down is no new press",
                  {{{Kind::Press, A}}, {{Kind::Press, B}}},
                  {{true, true, false, true, A}, {false, true, false, true, B}}}),
    [](const auto& info) {
        // GoogleTest does not allow spaces in test names, so they become underscores; the failure
        // message still shows the readable name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Input, QueuedTapIsPressedOnceThenReleased) {
    Input::QueueTap({5, 6});
    int pressedFrames = 0, releasedFrames = 0;
    // A tap needs two frames. The three extra ones would reveal a press or release that is
    // reported again, since each true adds one to its count.
    for (int f = 0; f < 5; ++f) {
        Input::BeginFrame();
        pressedFrames += Input::GetPointerDown();
        releasedFrames += Input::GetPointerUp();
    }
    EXPECT_EQ(pressedFrames, 1);
    EXPECT_EQ(releasedFrames, 1);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(5, 6));
}

}  // namespace
