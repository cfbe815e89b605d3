// The self-disabling one-shot animation, on the fixture clips: board_open (1 s, once, the
// object rising 10 units) and the runner's looping run (1 s).
#include <gtest/gtest.h>

#include "FixtureAnimations.h"
#include "src/tangle/AutoDisableController.h"

using namespace Engine;
using Game::AutoDisableController;

namespace {

class AutoDisableControllerTest : public TestSupport::FixtureAnimations {
protected:
    // An object playing `controller` with the component; the animator comes first, as the
    // component takes it at creation.
    AutoDisableController& Make(const char* controller, bool disableAnimator,
                                bool running = false) {
        SceneObject& o = WorldFixture::Make("Banner");
        WorldFixture::Make("Light", &o);
        WorldFixture::Make("Arm", &WorldFixture::Make("Body", &o));
        Animator& a = Play(o, controller);
        if (running) a.SetBool("isRunning", true);
        auto& c = o.AddComponent<AutoDisableController>();
        c.isDisableAnimator = disableAnimator;
        return c;
    }
    static Animator& AnimatorOf(AutoDisableController& c) { return *c.GetComponent<Animator>(); }
};

struct EndCase {
    const char* name;
    const char* controller;
    bool running;  // the runner's looping run instead of its stand
    bool disableAnimator;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoDisableEndTest : public AutoDisableControllerTest,
                           public testing::WithParamInterface<EndCase> {};

// 0.1 s frames: the clip reaches its end at the tenth; the check sees it in the next frame's
// per-frame step, before the animator advances again.
TEST_P(AutoDisableEndTest, SwitchesOffOnlyOnceTheClipHasPlayedToItsEnd) {
    const EndCase& c = GetParam();
    AutoDisableController& auto_ = Make(c.controller, c.disableAnimator, c.running);
    Animator& animator = AnimatorOf(auto_);
    Frames(10, 0.1f);
    ASSERT_NEAR(animator.CurrentStateInfo().normalizedTime, 1.0f, 1e-4f);
    EXPECT_TRUE(animator.IsEnabled());
    EXPECT_TRUE(auto_.Owner().ActiveSelf());
    Frame(0.1f);
    EXPECT_EQ(animator.IsEnabled(), !c.disableAnimator);
    EXPECT_EQ(auto_.Owner().ActiveSelf(), c.disableAnimator);
}

const EndCase EndCases[] = {
    {"OneShotDisablesTheAnimator", "board_open", false, true},
    {"OneShotDeactivatesTheObject", "board_open", false, false},
    {"LoopDisablesAfterItsFirstPlay", "runner", true, true},
    {"LoopDeactivatesAfterItsFirstPlay", "runner", true, false},
};
INSTANTIATE_TEST_SUITE_P(Ends, AutoDisableEndTest, testing::ValuesIn(EndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoDisableControllerTest, ADisabledAnimatorKeepsTheLastPose) {
    AutoDisableController& c = Make("board_open", true);
    Frames(15, 0.1f);
    EXPECT_FALSE(AnimatorOf(c).IsEnabled());
    EXPECT_FLOAT_EQ(c.GetTransform().Position().y, 10.0f);
    Frames(5, 0.1f);  // checked again every frame; nothing changes
    EXPECT_FALSE(AnimatorOf(c).IsEnabled());
    EXPECT_FLOAT_EQ(c.GetTransform().Position().y, 10.0f);
}

TEST_F(AutoDisableControllerTest, AnObjectSwitchedOnAgainPlaysItsAnimationAgain) {
    AutoDisableController& c = Make("board_open", false);
    Frames(11, 0.1f);
    ASSERT_FALSE(c.Owner().ActiveSelf());
    c.Owner().SetActive(true);
    EXPECT_FLOAT_EQ(c.GetTransform().Position().y, 0.0f) << "back at the start pose";
    Frames(5, 0.1f);
    EXPECT_TRUE(c.Owner().ActiveSelf()) << "half way through its second play";
    EXPECT_NEAR(c.GetTransform().Position().y, 5.0f, 1e-3f);
    Frames(6, 0.1f);
    EXPECT_FALSE(c.Owner().ActiveSelf());
}

TEST_F(AutoDisableControllerTest, AnObjectWithoutAnimatorIsReportedOnceAndLeftAlone) {
    TestSupport::LogCapture log;
    SceneObject& o = WorldFixture::Make("Countdown");
    o.AddComponent<AutoDisableController>();
    Frames(5);
    EXPECT_TRUE(o.ActiveSelf());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].message.find("'Countdown'"), std::string::npos);
    EXPECT_NE(log.lines[0].message.find("no animator"), std::string::npos);
}

}  // namespace
