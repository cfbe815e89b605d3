// The race HUD on the content's HUD template: the countdown and the runners' release, the
// clear and goal banners, the money text and the gauge pins.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/GameData.h"
#include "src/ui/AudioManager.h"
#include "src/ui/UiController.h"
#include "support/HudRace.h"

using namespace Engine;
using Game::CharacterMoveController;
using Game::GameData;
using Game::UiController;

namespace {

// Watches the HUD from outside: runners count as released once they move forward, and sounds are
// found by looking through the audio manager's sources.
class UiControllerTest : public TestSupport::HudRaceFixture {
protected:
    // A positive z movement is taken as the sign of release; a runner still held at the start has
    // none.
    bool Running(int i) {
        return Get<CharacterMoveController>("Runner" + std::to_string(i)).MoveAmount().z > 0;
    }
    // Counts sources sounding at this moment, so a clip that has ended is no longer included.
    int PlayingEffects(std::string_view clip) {
        int n = 0;
        for (auto* s : Game::AudioManager::Instance()->Owner().GetComponents<AudioSource>())
            if (s->clip && s->clip->Name() == clip && s->IsPlaying()) ++n;
        return n;
    }
};

// --- gauge ----------------------------------------------------------------------------------

struct PinCase {
    // The expected pairs lie on one line, x = -240 + z * 220 / 123. At z = 61.5 that is -240 + 110
    // = -130, and at z = 246 it is -240 + 440 = 200.
    float z, x;
};
void PrintTo(const PinCase& c, std::ostream* os) {
    *os << "z " << c.z << " -> x " << c.x;
}
class PinTest : public UiControllerTest, public testing::WithParamInterface<PinCase> {};

TEST_P(PinTest, APinStandsAtItsRunnersDistanceAlongTheGauge) {
    LoadRace();
    // Pins are numbered from 1 and runners from 0, so Runner3 belongs to Pin04. Pin01 is checked
    // as well, to show that moving one runner leaves another's pin at the start of the gauge.
    At("Runner3").GetTransform().SetLocalPosition({3, 0, GetParam().z});
    Frame();  // in any state: the race has not started
    const glm::vec2 p = Get<UiRect>("Canvas/Gauge/Pin04").AnchoredPosition();
    EXPECT_FLOAT_EQ(p.x, GetParam().x);
    EXPECT_FLOAT_EQ(p.y, 54.0f);
    EXPECT_FLOAT_EQ(Get<UiRect>("Canvas/Gauge/Pin01").AnchoredPosition().x, -240.0f);
}
INSTANTIATE_TEST_SUITE_P(Distances, PinTest,
                         testing::Values(PinCase{0, -240}, PinCase{61.5f, -130}, PinCase{123, -20},
                                         PinCase{246, 200}, PinCase{369, 420}));

// --- countdown ------------------------------------------------------------------------------

TEST_F(UiControllerTest, TheCountdownStartsOnceAndReleasesEveryRunnerAFrameAfterItEnds) {
    LoadRace();
    SceneObject& count = At("Canvas/StartCount");
    EXPECT_FALSE(count.ActiveSelf()) << "hidden until the race starts";
    EXPECT_TRUE(At("Canvas/Money").ActiveSelf());
    EXPECT_TRUE(At("Canvas/Gauge").ActiveSelf());

    GameData::ArmRace();
    Frame();
    EXPECT_EQ(GameData::GameSubState, GameData::SubStateCountdown) << "in the same frame step";
    EXPECT_TRUE(count.ActiveSelf());

    // Zero stands for not seen yet, so each frame number is stored once and the loop ends at the
    // release, or after 200 frames if none comes.
    std::uint64_t endedFrame = 0, releasedFrame = 0;
    for (int i = 0; i < 200 && !releasedFrame; ++i) {
        Frame();
        if (!endedFrame && !count.ActiveSelf()) endedFrame = Time::FrameCount();
        if (GameData::GameSubState == GameData::SubStateRacing) releasedFrame = Time::FrameCount();
        // Checked in every frame before the release, so a single runner starting early fails at
        // once.
        if (!releasedFrame) {
            for (int r = 0; r < 5; ++r) ASSERT_FALSE(Running(r));
        }
    }
    ASSERT_NE(endedFrame, 0u);
    // 3.6 s at 30 frames a second is 108 frames; the 2 added covers frames counted outside the
    // countdown, so 108 to 112 are accepted.
    EXPECT_NEAR(static_cast<double>(endedFrame), 3.6 * 30 + 2, 2) << "the 3.6 s countdown";
    // The release must come after the frame in which the count disappears, never in the same one,
    // and at most two frames later.
    EXPECT_GE(releasedFrame, endedFrame + 1);
    EXPECT_LE(releasedFrame, endedFrame + 2);
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(Running(r)) << r;
    Frames(200);
    EXPECT_EQ(GameData::GameSubState, GameData::SubStateRacing) << "no second countdown";
}

TEST_F(UiControllerTest, ARunnerObjectWithoutTheComponentIsReportedAndTheOthersStillStart) {
    TestSupport::LogCapture log;
    TestSupport::RaceScene s;
    // Builds its own scene so that Runner2 can be a bare object with only a name. The others stand
    // 3 apart, from x = -6 to x = 6.
    for (int i = 0; i < 5; ++i)
        if (i == 2)
            s.Object({{"name", "Runner2"}});
        else
            s.Runner("Runner" + std::to_string(i), -6.0f + 3 * i, 0, i, false);
    LoadText(s.Text());
    UiController& hud = Hud();
    // Pointers to the five links let a loop fill the separate fields. The fields count from 1, so
    // Runner2 goes into objPlayer03, the name expected in the report.
    Engine::Link<SceneObject>* pins[] = {&hud.objPlayer01, &hud.objPlayer02, &hud.objPlayer03,
                                         &hud.objPlayer04, &hud.objPlayer05};
    for (int i = 0; i < 5; ++i) *pins[i] = &At("Runner" + std::to_string(i));
    Frame();
    GameData::ArmRace();
    FramesUntil([] { return GameData::GameSubState == GameData::SubStateRacing; }, 200);
    // Runner2 is left out because Running would look for the very component it lacks.
    for (int r : {0, 1, 3, 4}) EXPECT_TRUE(Running(r)) << r;
    EXPECT_TRUE(log.Contains("objPlayer03: 'Runner2' has no Game.CharacterMoveController"));
}

// --- banners and money ----------------------------------------------------------------------

TEST_F(UiControllerTest, TheClearBannerWaitsForARunningRace) {
    LoadRace();
    // Takes the race out of its running state before the clear is raised. The flag has to outlast
    // these frames, since it is the only record that a banner is still due.
    GameData::EnterSubState(GameData::SubStatePlayerGoal);
    GameData::ConfirmResult();
    GameData::RaiseSolution("Debug");
    Frames(5);
    EXPECT_FALSE(At("Canvas/Clear").ActiveSelf());
    EXPECT_TRUE(GameData::isTangleClearForUi) << "left raised";
    // Arming the next race must not drop the raised flag: the first racing frame is expected to
    // show the banner and lower the flag together.
    GameData::ArmRace();
    GameData::EnterSubState(GameData::SubStateRacing);
    Frame();
    EXPECT_TRUE(At("Canvas/Clear").ActiveSelf());
    EXPECT_FALSE(GameData::isTangleClearForUi);
    Frames(60);
    EXPECT_FALSE(At("Canvas/Clear").ActiveSelf()) << "the banner switches itself off";
}

TEST_F(UiControllerTest, TheGoalBannerComesWithTheCheer) {
    LoadRace();
    EXPECT_FALSE(At("Canvas/Goal").ActiveSelf());
    // The banner is expected as soon as the call returns, while the cheer is checked after one
    // frame and must sound from a single source.
    Hud().SetGoalText();
    EXPECT_TRUE(At("Canvas/Goal").ActiveSelf());
    Frame();
    EXPECT_EQ(PlayingEffects("cheer"), 1);
}

struct MoneyCase {
    int value;
    const char* text;
};
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.value;
}
class MoneyTextTest : public UiControllerTest, public testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyTextTest, ShowsPlainDecimalDigits) {
    LoadRace();
    // The first balance after loading is shown at once, so the text can be read without running
    // frames for a count.
    Hud().SetMoney(GetParam().value);
    EXPECT_EQ(Get<TextLabel>("Canvas/Money/txtNumMoney").GetText(), GetParam().text);
}
// Covers a long number without separators, zero as a single digit, and a negative value that keeps
// its sign.
INSTANTIATE_TEST_SUITE_P(Values, MoneyTextTest,
                         testing::Values(MoneyCase{1234567, "1234567"}, MoneyCase{0, "0"},
                                         MoneyCase{-5, "-5"}, MoneyCase{300, "300"}));

}  // namespace
