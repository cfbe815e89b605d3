#include <gtest/gtest.h>

#include <functional>

#include "engine/io/Content.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorSystem.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

// Fixtures (tests/fixtures/anim):
//   runner: Stand (default, Body upright), Run when isRunning (Body pitching, looped, 1 s),
//           Wave when isWaving (Body/Arm turning to 90 degrees about z, once, 0.5 s)
//   board_open: Open (the object rising 10 units over 1 s, once; Light off from 0.5 s)
class AnimatorTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        // Must come before Runner or Board, which load their controllers by name from this root.
        Content::SetRoot(TR_FIXTURES_DIR);
        loop.AddSystem(animators);
    }

    // The child objects are made before the controller is set, because that is when the clips'
    // paths, such as Body/Arm, are looked up; a path missing then is logged.
    Animator& Runner() {
        SceneObject& runner = Make("Runner");
        SceneObject& body = Make("Body", &runner);
        Make("Arm", &body);
        Animator& a = runner.AddComponent<Animator>();
        a.SetController(AnimationLibrary::LoadController("runner"));
        return a;
    }
    Animator& Board() {
        SceneObject& board = Make("Board");
        // Placed away from the origin so that a reset can be told from a move to zero, and so that
        // channels the clip does not animate can be checked.
        board.GetTransform().SetPosition({2, 0, 40});
        Make("Light", &board);
        Animator& a = board.AddComponent<Animator>();
        a.SetController(AnimationLibrary::LoadController("board_open"));
        return a;
    }
    // The result of Find is dereferenced directly, so the path must exist in the tree the test
    // built.
    static Transform& Child(Animator& a, const char* path) { return *a.GetTransform().Find(path); }

    // Belongs to the fixture and refers to its world; added to the loop in SetUp, it serves all
    // the animators a test makes.
    AnimatorSystem animators{world};
    std::filesystem::path _root;
};

// --- states ---------------------------------------------------------------------------------

struct FlagCase {
    const char* name;
    bool isRunning, isWaving;
    const char* state;
};
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

// The last case sets both flags: Run comes before Wave in the controller, so it is chosen.
const FlagCase FlagCases[] = {
    {"None", false, false, "Stand"},
    {"Running", true, false, "Run"},
    {"Waving", false, true, "Wave"},
    {"BothTheFirstListedWins", true, true, "Run"},
};

class AnimatorFlagTest : public AnimatorTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(AnimatorFlagTest, EachFlagSelectsItsState) {
    const FlagCase& c = GetParam();
    Animator& a = Runner();
    a.SetBool("isRunning", c.isRunning);
    a.SetBool("isWaving", c.isWaving);
    Frames(3, 0.1f);
    EXPECT_EQ(a.CurrentStateInfo().name, c.state);
    // The pose shows the state: Run pitches the body, Wave turns the arm.
    EXPECT_EQ(Child(a, "Body").LocalEulerAngles().x > 1.0f, std::string(c.state) == "Run");
    // Comparing two truth values checks both directions: the arm must turn in Wave and must stay
    // put in the other states.
    EXPECT_EQ(Child(a, "Body/Arm").LocalEulerAngles().z > 1.0f, std::string(c.state) == "Wave");
}

INSTANTIATE_TEST_SUITE_P(Flags, AnimatorFlagTest, testing::ValuesIn(FlagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AChangeOfStateStartsTheNewClipFromItsBeginning) {
    Animator& a = Runner();
    a.SetBool("isRunning", true);
    Frames(4, 0.1f);
    // Four frames of 0.1 s in a 1 s clip.
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.4f, 1e-5f);
    // Both flags change before the next frame, so the animator goes from Run to Wave without a
    // frame in Stand between them.
    a.SetBool("isRunning", false);
    a.SetBool("isWaving", true);
    Frame(0.1f);
    EXPECT_EQ(a.CurrentStateInfo().name, "Wave");
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.2f, 1e-5f);  // 0.1 s of 0.5 s
    // A fifth of the way to 90 degrees is 18. Time carried over from Run would show here as a
    // larger angle.
    EXPECT_NEAR(Child(a, "Body/Arm").LocalEulerAngles().z, 18.0f, 1e-3f);
}

TEST_F(AnimatorTest, FlagsSetBeforeItsObjectIsActiveAreKept) {
    SceneObject& runner = Make("Runner");
    Make("Arm", &Make("Body", &runner));
    runner.SetActive(false);
    Animator& a = runner.AddComponent<Animator>();
    a.controller = AnimationLibrary::LoadController("runner");  // as a scene file sets it
    // The animator answers with its default state although its object is inactive and no frame has
    // run, so flags can be set this early.
    EXPECT_EQ(a.CurrentStateInfo().name, "Stand");
    a.SetBool("isWaving", true);
    EXPECT_TRUE(a.GetBool("isWaving"));
    runner.SetActive(true);
    Frame(0.1f);
    EXPECT_EQ(a.CurrentStateInfo().name, "Wave");
}

TEST_F(AnimatorTest, AnUnknownFlagIsReportedOnceAndChangesNothing) {
    TestSupport::LogCapture log;
    Animator& a = Runner();
    a.SetBool("isFlying", true);
    a.SetBool("isFlying", true);
    EXPECT_FALSE(a.GetBool("isFlying"));
    Frame();
    EXPECT_EQ(a.CurrentStateInfo().name, "Stand");
    // Two writes and one read of the unknown flag leave a single line, which must name both the
    // flag and the controller.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].message.find("isFlying"), std::string::npos);
    EXPECT_NE(log.lines[0].message.find("runner"), std::string::npos);
}

// --- enable, disable, reset -----------------------------------------------------------------

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsPoseAndTime) {
    Animator& a = Board();
    Frames(3, 0.1f);
    // A copy, not a reference, so later frames cannot change the value compared below.
    const glm::vec3 pose = a.GetTransform().Position();
    EXPECT_NEAR(pose.y, 3.0f, 1e-4f);
    a.SetEnabled(false);
    Frames(5, 0.1f);
    EXPECT_EQ(a.GetTransform().Position(), pose);
    // The five frames spent disabled add nothing to the 0.3 s already played.
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
    a.SetEnabled(true);
    Frame(0.1f);
    EXPECT_NEAR(a.GetTransform().Position().y, 4.0f, 1e-4f);  // goes on from where it stood
}

TEST_F(AnimatorTest, ResetRestoresTheLoadedPoseAndRestartsTheClip) {
    Animator& a = Board();
    SceneObject& light = Child(a, "Light").Owner();
    // 0.6 s is past the light's switch at 0.5 s and puts the board at a height of 6, so both
    // things a reset must undo have happened.
    Frames(6, 0.1f);
    ASSERT_FALSE(light.ActiveSelf());  // switched off at 0.5 s
    ASSERT_GT(a.GetTransform().Position().y, 5.0f);

    a.SetEnabled(false);
    a.ResetToDefault();
    // The pose is back at once, with no frame run and the animator disabled.
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(2, 0, 40));
    EXPECT_TRUE(light.ActiveSelf());
    EXPECT_EQ(a.CurrentStateInfo().normalizedTime, 0.0f);
    Frames(3, 0.1f);
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(2, 0, 40));  // still disabled

    a.SetEnabled(true);
    Frame(0.1f);
    // The first 0.1 s of a restarted clip gives 1; continuing from 0.6 s would have given 7.
    EXPECT_NEAR(a.GetTransform().Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(a.GetTransform().Position().z, 40.0f);  // channels it does not animate stay
}

TEST_F(AnimatorTest, ResetReturnsToTheDefaultStateAndStartValues) {
    Animator& a = Runner();
    a.SetBool("isRunning", true);
    Frames(2, 0.1f);
    a.ResetToDefault();
    EXPECT_FALSE(a.GetBool("isRunning"));
    EXPECT_EQ(a.CurrentStateInfo().name, "Stand");
    // The body's pitch is undone in the same call as the flag and the state, before another frame.
    EXPECT_EQ(Child(a, "Body").LocalEulerAngles(), glm::vec3(0));
}

// --- normalized time ------------------------------------------------------------------------

TEST_F(AnimatorTest, NormalizedTimeReachesOneAfterOnePlayAndCountsPlays) {
    Animator& once = Board();  // 1 s, not looping
    Animator& looped = Runner();
    looped.SetBool("isRunning", true);  // 1 s, looping
    // Both clips last 1 s, so normalized time equals the seconds played. It keeps growing past 1
    // for the one-shot as well; the whole part counts the plays.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2.1f};
    for (float n : expected) {
        Frame(0.3f);
        EXPECT_NEAR(once.CurrentStateInfo().normalizedTime, n, 1e-5f);
        EXPECT_NEAR(looped.CurrentStateInfo().normalizedTime, n, 1e-5f);
    }
    EXPECT_EQ(static_cast<int>(looped.CurrentStateInfo().normalizedTime), 2);  // two plays done
    // The one-shot holds its last frame; the loop is 0.1 s into its third play.
    EXPECT_NEAR(once.GetTransform().Position().y, 10.0f, 1e-4f);
    // The expected angle is read from the clip itself at 0.1 s, which is 2.1 s less two full
    // plays.
    const float pitch =
        AnimationLibrary::LoadClip("runner_run")->targets[0].curves[3].Evaluate(0.1f);
    EXPECT_NEAR(Child(looped, "Body").LocalEulerAngles().x, pitch, 1e-3f);
    // Only one set of state is held here, at index 0; asking for another throws instead of
    // returning an empty answer.
    EXPECT_THROW(once.CurrentStateInfo(1), std::out_of_range);
}

// --- a played-out one-shot ------------------------------------------------------------------

// Once a one-shot has played out the animator holds its last pose, and puts it back (or plays
// on) whatever touches it: each case touches a board or a runner that has held its pose for
// a while, then checks the next frame.
struct HoldCase {
    const char* name;
    bool board;  // else a runner that has waved once
    // Runs once after the clip has long ended; one more frame of 0.1 s passes before expect is
    // called.
    std::function<void(Animator&)> touch;
    std::function<void(Animator&)> expect;
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

const HoldCase HoldCases[] = {
    {"MovedByCode", true,
     [](Animator& a) {
         // Drops the board to height 0, while its held pose is at 10.
         a.GetTransform().SetPosition({2, 0, 40});
     },
     [](Animator& a) { EXPECT_NEAR(a.GetTransform().Position().y, 10.0f, 1e-4f); }},
    {"ItsParentMoved", true,
     [](Animator& a) {
         // The position checked includes the parent, so 3 from the holder and 10 from the clip
         // make 13. The animator itself is not touched; the move of its parent must not disturb
         // its own pose.
         a.GetTransform().Parent()->SetPosition({0, 3, 0});
     },
     [](Animator& a) { EXPECT_NEAR(a.GetTransform().Position().y, 13.0f, 1e-4f); }},
    {"LightSwitchedOnByCode", true,
     [](Animator& a) { a.GetTransform().Find("Light")->Owner().SetActive(true); },
     [](Animator& a) { EXPECT_FALSE(a.GetTransform().Find("Light")->Owner().ActiveSelf()); }},
    {"FlagChanged", false,
     [](Animator& a) {
         // A held animator must still notice flags. Run starts from its beginning, so one frame of
         // 0.1 s in a 1 s clip gives 0.1.
         a.SetBool("isWaving", false);
         a.SetBool("isRunning", true);
     },
     [](Animator& a) {
         EXPECT_EQ(a.CurrentStateInfo().name, "Run");
         EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
     }},
    {"DisabledAndEnabledAgain", true,
     [](Animator& a) {
         // Disabled before it is moved, so the frame that follows must leave the board at height
         // 0.
         a.SetEnabled(false);
         a.GetTransform().SetPosition({2, 0, 40});
     },
     [](Animator& a) {
         EXPECT_EQ(a.GetTransform().Position().y, 0.0f) << "a disabled animator moves nothing";
         const float held = a.CurrentStateInfo().normalizedTime;
         EXPECT_NEAR(held, 2.0f, 1e-4f) << "its time stood still";
         a.SetEnabled(true);
         // A step of zero seconds writes the pose without moving time on, showing that enabling
         // alone is enough to have the held pose put back.
         a.Advance(0.0f);
         EXPECT_NEAR(a.GetTransform().Position().y, 10.0f, 1e-4f);
     }},
};

class AnimatorHoldTest : public AnimatorTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(AnimatorHoldTest, AHeldPoseIsPutBackOrPlaysOnWhenTouched) {
    const HoldCase& c = GetParam();
    SceneObject& holder = Make("Holder");
    Animator& a = c.board ? Board() : Runner();
    // The parent is a plain object made for this test, so a case can move it without moving the
    // animator's own transform.
    a.GetTransform().SetParent(&holder.GetTransform(), false);
    if (c.board) a.GetTransform().SetPosition({2, 0, 40});
    if (!c.board) a.SetBool("isWaving", true);
    // Both clips are over by then: the board after 1 s, the wave after 0.5 s.
    Frames(20, 0.1f);  // 2 s: long played out
    c.touch(a);
    Frame(0.1f);
    c.expect(a);
}

INSTANTIATE_TEST_SUITE_P(Touches, AnimatorHoldTest, testing::ValuesIn(HoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the few targets an animator makes room for as it is made: the last of six still wakes
// it (fixture fan_open: the root and B1..B5 each rise to y 5 over 0.5 s, once).
TEST_F(AnimatorTest, AHeldPoseOfManyTargetsIsPutBackWhenItsLastTargetMoves) {
    SceneObject& fan = Make("Fan");
    for (const char* blade : {"B1", "B2", "B3", "B4", "B5"}) Make(blade, &fan);
    Animator& a = fan.AddComponent<Animator>();
    a.SetController(AnimationLibrary::LoadController("fan_open"));
    Frames(10, 0.1f);  // played out
    Transform& last = Child(a, "B5");
    last.SetLocalPosition({0, 0, 0});
    Frame(0.1f);
    EXPECT_NEAR(last.LocalPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(Child(a, "B1").LocalPosition().y, 5.0f, 1e-4f);
}

// --- scene files ----------------------------------------------------------------------------

TEST_F(AnimatorTest, APathTheObjectLacksIsReportedAndTheRestPlays) {
    TestSupport::LogCapture log;
    SceneObject& runner = Make("Runner");
    Make("Body", &runner);  // no Arm
    Animator& a = runner.AddComponent<Animator>();
    a.SetController(AnimationLibrary::LoadController("runner"));
    // Logged as soon as the controller is set, before any frame runs.
    EXPECT_TRUE(log.Contains("Body/Arm"));
    a.SetBool("isRunning", true);
    Frames(2, 0.1f);
    // The missing arm costs its own track alone; the body is still pitched.
    EXPECT_GT(Child(a, "Body").LocalEulerAngles().x, 1.0f);
}

}  // namespace
