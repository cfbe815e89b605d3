/*
 * Drives tweens through the update loop and checks when they move, when they end and whose
 * completion runs. The fixture adds a TweenSystem to the loop, the tests start moves through
 * Tween, and Frame or Frames then advances them. The frame counts below rest on a default frame of
 * 1/30 s, so 0.5 s takes 15 frames. A tween started between frames moves in the very next one,
 * while one started from a hook or a completion sits out the frame it was started in.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/motion/Tween.h"
#include "engine/motion/TweenSystem.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class TweenTest : public TestSupport::WorldFixture {
protected:
    // Without this the loop would not advance the tweens, and positions would stay where they were
    // set.
    void SetUp() override { loop.AddSystem(tweens); }
    glm::vec3 At(SceneObject& o) { return o.GetTransform().Position(); }

    // Bound to the fixture's world. As a member of the derived class it is destroyed before the
    // members of the fixture it refers to.
    TweenSystem tweens{world};
};

// --- timing ---------------------------------------------------------------------------------

struct TimingCase {
    float duration;
    float frameTime;
    // The first frame n, at least 1, at which n * frameTime reaches the duration: 0.25 s at 1/30 s
    // is 7.5 frames, so 8.
    int completionFrame;  // counted from the frame the tween was started in
};
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.duration << " s at " << c.frameTime << " s per frame";
}

// Whole multiples such as 0.3 s at 1/30 s must end on frame 9, not 10, although neither number is
// exact in binary. The rest cover a remainder (1.0 / 0.3 gives 4), a frame longer than the tween,
// and zero or negative durations, which still take one frame.
const TimingCase TimingCases[] = {
    {0.2f, 1.0f / 30, 6},  {0.3f, 1.0f / 30, 9},  {0.6f, 1.0f / 30, 18}, {0.5f, 1.0f / 30, 15},
    {0.25f, 1.0f / 30, 8}, {0.2f, 1.0f / 60, 12}, {1.0f, 0.3f, 4},       {0.05f, 0.1f, 1},
    {0.0f, 1.0f / 30, 1},  {-1.0f, 1.0f / 30, 1},
};

class TweenTimingTest : public TweenTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTimingTest, EndsOnTheTargetInTheFrameItsTimeIsUp) {
    const TimingCase& c = GetParam();
    SceneObject& o = Make("Piece");
    o.GetTransform().SetPosition({1, 2, 3});
    const glm::vec3 target{4, -2, 9};
    // 0 can stand for "not yet" because the clock already reads 1 during the first frame.
    std::uint64_t completedIn = 0;
    Tween::MoveTo(o, target, c.duration, [&] { completedIn = world.Clock().frameCount; });

    for (int frame = 1; frame < c.completionFrame; ++frame) {
        Frame(c.frameTime);
        EXPECT_EQ(completedIn, 0u) << "frame " << frame;
        EXPECT_NE(At(o), target) << "frame " << frame;
    }
    Frame(c.frameTime);
    EXPECT_EQ(completedIn, static_cast<std::uint64_t>(c.completionFrame));
    EXPECT_EQ(At(o), target);  // exactly
    // One more frame shows that a finished tween neither overshoots nor stays in the running list.
    Frame(c.frameTime);
    EXPECT_EQ(At(o), target);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Durations, TweenTimingTest, testing::ValuesIn(TimingCases));

TEST_F(TweenTest, StartedInAFramesHookItFirstMovesInTheNextFrame) {
    class Starter : public Behaviour {
    public:
        bool started = false;
        bool snapped = false;

    protected:
        void Update() override {
            // Update runs again in later frames; without the flag it would start new tweens each
            // time and the moves would not settle.
            if (started) return;
            started = true;
            Tween::MoveTo(Owner(), {3, 0, 0}, 0.1f);
            // Needs the child to be attached before the first frame, as Child(0) is read in the
            // first Update.
            Tween::MoveLocalTo(GetTransform().Child(0)->Owner(), {0, 5, 0}, 0.0f,
                               [this] { snapped = true; });
        }
    };
    SceneObject& o = Make("Piece");
    SceneObject& child = Make("Child", &o);
    Starter& s = o.AddComponent<Starter>();
    Frame();  // first frame: Start, Update starts the tweens, step 6 leaves them be
    EXPECT_EQ(At(o), glm::vec3(0));
    EXPECT_FALSE(s.snapped);  // even a tween of no duration waits for the next frame
    Frame();
    EXPECT_GT(At(o).x, 0.0f);
    EXPECT_TRUE(s.snapped);
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(0, 5, 0));
    // Frames 2, 3 and 4 make up the 0.1 s; frame 1, in which the tween was started, does not
    // count.
    Frames(2);
    EXPECT_EQ(At(o), glm::vec3(3, 0, 0));
}

TEST_F(TweenTest, TheDefaultEasingLeavesFastAndSettlesSlowly) {
    SceneObject& o = Make("Piece");
    TweenHandle h = Tween::MoveTo(o, {8, 0, 0}, 1.0f);
    // At t = 0.5, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, and 0.75 * 8 = 6. Steps of 0.25 add up
    // without rounding.
    Frames(2, 0.25f);  // half way in time: OutQuad has covered three quarters
    EXPECT_FLOAT_EQ(At(o).x, 6.0f);

    SceneObject& linear = Make("Linear");
    Tween::MoveTo(linear, {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // These two frames also bring the first tween to its full 1.0 s, which is why its handle
    // reports the end below.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(At(linear).x, 4.0f);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(TweenTest, LocalAndWorldTweensMoveTheirOwnPositions) {
    SceneObject& parent = Make("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& a = Make("A", &parent);
    SceneObject& b = Make("B", &parent);
    Tween::MoveLocalTo(a, {1, 0, 0}, 0.1f);
    Tween::MoveTo(b, {1, 0, 0}, 0.1f);
    Frames(4);
    // The same target means different places: local 1 under a parent at 10 is world 11, while
    // world 1 is local 1 - 10 = -9.
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(11, 0, 0));
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -9.0f, 1e-5f);
}

// --- many tweens on one object --------------------------------------------------------------

TEST_F(TweenTest, FifteenTweensOnOneObjectAllComplete) {
    // As a follower that glides: one new 0.5 s tween per frame, each to where the target is.
    SceneObject& o = Make("Follower");
    int completions = 0;
    // Tween i starts before frame i + 1 and ends in frame i + 15. After this loop only tween 0 is
    // done; the last one ends in frame 29, within the 15 frames that follow.
    for (int i = 0; i < 15; ++i) {
        Tween::MoveTo(o, {static_cast<float>(i), 0, 0}, 0.5f, [&] { ++completions; });
        Frame();
    }
    EXPECT_EQ(tweens.RunningCount(), 14u);  // the first has just completed
    Frames(15);
    EXPECT_EQ(completions, 15);
    EXPECT_EQ(At(o), glm::vec3(14, 0, 0));  // the last one started wrote last
}

TEST_F(TweenTest, EachTweenWritesInStartOrder) {
    SceneObject& o = Make("Piece");
    Tween::MoveTo(o, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::MoveTo(o, {-10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frame(0.25f);
    // Both start from 0. The first writes 2.5, then the second overwrites it with -2.5. Had the
    // second taken its start from that 2.5, the result would be -0.625.
    EXPECT_FLOAT_EQ(At(o).x, -2.5f);
}

// --- ending ---------------------------------------------------------------------------------

TEST_F(TweenTest, DestroyingTheObjectEndsItsTweensWithoutCompletions) {
    SceneObject& o = Make("Piece");
    int completions = 0;
    std::vector<TweenHandle> handles;
    // Durations of 0.2, 0.3 and 0.4 s would complete in frames 6, 9 and 12, so the 22 frames run
    // here would show any completion that still fired.
    for (int i = 0; i < 3; ++i)
        handles.push_back(Tween::MoveTo(o, {5, 0, 0}, 0.2f + 0.1f * i, [&] { ++completions; }));
    Frame();
    world.Destroy(o);  // at the end of the next frame
    Frame();
    for (const TweenHandle& h : handles) EXPECT_FALSE(h.IsRunning());
    Frames(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
    SceneObject& o = Make("Piece");
    bool completed = false;
    TweenHandle h = Tween::MoveTo(o, {5, 0, 0}, 1.0f, [&] { completed = true; });
    Frames(3);
    // A copy, so that it keeps the position at the kill. The 40 frames after it go well past the
    // 30 the tween would have needed.
    const glm::vec3 stopped = At(o);
    h.Kill();
    h.Kill();  // again: nothing
    Frames(40);
    EXPECT_FALSE(completed);
    EXPECT_EQ(At(o), stopped);
}

TEST_F(TweenTest, AFailingCompletionIsLoggedAndTheOthersRun) {
    TestSupport::LogCapture log;
    SceneObject& o = Make("Piece");
    bool second = false;
    // Both tweens are due in the same frame and this one completes first, so its exception must
    // not get out of the system's pass over the tweens.
    Tween::MoveTo(o, {1, 0, 0}, 0.1f, [] { throw std::runtime_error("no such piece"); });
    Tween::MoveTo(o, {1, 0, 0}, 0.1f, [&] { second = true; });
    Frames(4);
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("no such piece"));
}

TEST_F(TweenTest, ACompletionCanStartTheNextMove) {
    // A lift followed by a drop, as pieces of a puzzle move.
    SceneObject& o = Make("Piece");
    bool dropped = false;
    Tween::MoveLocalTo(o, {0, 1, 0}, 0.2f, [&] {
        // Starts a tween while the system is still handling the completion of another, so the
        // system has to accept additions at that point.
        Tween::MoveLocalTo(o, {2, 1, 0}, 0.3f, [&] { dropped = true; });
    });
    // The lift ends in frame 6 and the next move leaves that frame alone. Its 0.3 s are frames 7
    // to 15, so after 8 more frames it is still one short.
    Frames(6);
    EXPECT_EQ(At(o), glm::vec3(0, 1, 0));
    Frames(8);
    EXPECT_FALSE(dropped);
    Frame();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(At(o), glm::vec3(2, 1, 0));
}

// Uses no fixture, so no TweenSystem exists for this world. The call must throw at once instead of
// returning a tween that would never move.
TEST(TweenWithoutSystemTest, StartingATweenSaysWhatIsMissing) {
    World world;
    SceneObject& o = world.CreateObject("Piece");
    EXPECT_THROW(Tween::MoveTo(o, {1, 0, 0}, 1.0f), std::logic_error);
}

}  // namespace
