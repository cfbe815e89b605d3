// The main controller's cycle on small race scenes with the real start-up, fade, HUD and
// result screen: the first fade-in, the reset under the dark screen between races, money,
// and the order in which a solution is seen.
#include <gtest/gtest.h>

#include "engine/io/PreferenceStore.h"
#include "engine/motion/Animator.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "src/app/AppMain.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/GameData.h"
#include "src/game/GameMainController.h"
#include "src/game/MoneyController.h"
#include "src/tangle/BoardColumnController.h"
#include "src/tangle/RopeGameController.h"
#include "src/ui/FadeController.h"
#include "src/ui/ResultController.h"
#include "support/RaceFixture.h"
#include "support/RaceScene.h"
#include "support/TangleTapper.h"

using namespace Engine;
using Game::CharacterMoveController;
using Game::GameData;

namespace {

// Drives the main controller frame by frame on a race scene built as text and reads the outcome
// from GameData's shared state, the fade image's alpha, the money label and the transforms.
// LoadRace builds the scene, and UntilArmed then runs frames until GameState is live, which most
// checks on a later race step need first. Some tests go through the real buttons and taps, others
// set GameData or call the controller directly to reach one moment quickly. The parameterised part
// at the end solves a puzzle in two ways and times the runner against the controller.
class GameMainTest : public TestSupport::RaceFixture {
protected:
    Game::GameMainController& Main() { return Get<Game::GameMainController>("App"); }
    Game::FadeController& Fade() { return Get<Game::FadeController>("Canvas/Fade"); }
    float Darkness() { return Get<UiImage>("Canvas/Fade").color.a; }
    std::string Money() { return Get<TextLabel>("Canvas/Money/txtNumMoney").GetText(); }
    CharacterMoveController& Runner(const std::string& n) {
        return Get<CharacterMoveController>(n);
    }
    bool Stopped(const std::string& n) { return Runner(n).MoveAmount() == glm::vec3(0); }
    // A race scene with start-up, one runner per lane board row and a column over them.
    void LoadRace(bool boot = true, bool tangleBoard = false) {
        TestSupport::RaceScene s;
        // Left out, the start-up never finishes, so a test can request the fade itself and time it
        // from a known frame.
        if (boot) s.Boot();
        s.Runner("Player", 0, 0, 2, true).Runner("Cpu", 3, 0, 0, false);
        s.LaneBoard("P10", 0, 10).LaneBoard("C10", 3, 10).Goal(20, 30);
        // Links the opening animators of both lane boards to one column, so a reset of the column
        // must reach the player's board and the other runner's alike.
        s.Object({{"name", "Column10"},
                  {"components",
                   {{{"type", "Game.BoardColumnController"},
                     {"animatorBoardOpen",
                      {TestSupport::RaceScene::Ref("P10/Volume", "Engine.Animator"),
                       TestSupport::RaceScene::Ref("C10/Volume", "Engine.Animator")}}}}}});
        s.Columns({"Column10"});
        // With this board the puzzle component sits on "Board" itself; without it, tests find the
        // puzzle at "Board/Puzzle".
        if (tangleBoard) s.TangleBoard();
        LoadText(s.Text());
    }
    // Frames until the race is armed; the frame count it took.
    int UntilArmed(int limit = 300) {
        // A frame runs before the state is looked at, so a race that is already live gives 1, not
        // 0. Reaching the limit gives -1, which is why callers assert a result above 0.
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (GameData::GameState == GameData::StateRaceLive) return n;
        }
        return -1;
    }
};

TEST_F(GameMainTest, AfterStartUpTheBalanceShowsThenTheSceneFadesInAndTheRaceIsArmed) {
    {
        // The inner scope destroys this store after it has saved, so the file is complete before
        // Prefs opens it and the scene reads the balance.
        PreferenceStore seeded(PrefsFile());
        seeded.SetInt(Game::MoneyController::MoneyKey, 1234);
        seeded.Save();
    }
    Prefs::Open(PrefsFile());
    LoadRace();
    ASSERT_TRUE(FramesUntil([] { return Game::AppMain::IsInitialized(); }, 120));
    bool shownBeforeFade = false;
    bool armedWhileFading = false;
    while (GameData::GameState != GameData::StateRaceLive && Time::FrameCount() < 400) {
        Frame();
        // The three conditions must hold in the same frame: the text is right, the screen is fully
        // dark and no fade is running. A balance that appears during the fade would leave the flag
        // false.
        if (Money() == "1234" && Darkness() == 1.0f && !Fade().GetFadeFlg()) shownBeforeFade = true;
        if (GameData::GameState == GameData::StateRaceLive && Darkness() > 0.0f)
            armedWhileFading = true;
    }
    EXPECT_TRUE(shownBeforeFade) << "the stored balance before the fade-in begins";
    EXPECT_FALSE(armedWhileFading);
    EXPECT_EQ(GameData::GameState, GameData::StateRaceLive);
    EXPECT_EQ(GameData::GameSubState, GameData::SubStateReady);
    EXPECT_FALSE(Fade().GetFadeFlg());
    EXPECT_EQ(Prefs::GetInt(Game::MoneyController::MoneyKey), 1234)
        << "loading the balance writes nothing";
}

TEST_F(GameMainTest, TheRaceIsNeverArmedInTheFrameOfTheFadeRequest) {
    LoadRace(false);  // no start-up: the controller waits for it for ever
    Frames(3);
    Main().FadeIn();
    Frame();
    EXPECT_NE(GameData::GameState, GameData::StateRaceLive);
    // Counts from the frame after the request. At 30 frames a second 0.5 s is 15 frames, so 15 + 1
    // + 15 gives the lower bound of 31, and the upper bound allows three more.
    const int frames = UntilArmed();
    EXPECT_GE(frames, 31) << "a fade-in takes 0.5 s, one frame and 0.5 s";
    EXPECT_LE(frames, 34);
}

TEST_F(GameMainTest, AConfirmedResultResetsTheSceneOnceUnderTheDarkScreenThenArmsTheNextRace) {
    LoadRace();
    ASSERT_GT(UntilArmed(), 0);
    ASSERT_TRUE(
        FramesUntil([] { return GameData::GameSubState == GameData::SubStateRacing; }, 200));
    // A race as it ends: the runners away from their starts, a board opened, the player home.
    Runner("Player").SetNoneAnimation();
    Runner("Cpu").SetNoneAnimation();
    GameData::EnterSubState(GameData::SubStatePlayerGoal);
    // Index 2 is the player and 0 the other runner, as LoadRace sets them. With obstacles reached
    // and two arrivals recorded, the zeros expected at the end have to come from the reset.
    for (int runner : {0, 2, 2}) GameData::ReachObstacle(runner);
    GameData::Arrive(2);
    GameData::Arrive(0);
    // Both positions lie off the starting line at z 0, so the loop below can take the player's
    // return to exactly 0 as the sign of the reset.
    At("Player").GetTransform().SetPosition({0, 0, 29});
    At("Cpu").GetTransform().SetPosition({3, 0, 12});
    Get<Animator>("C10/Volume").SetEnabled(true);
    Get<Game::ResultController>("Canvas/Result").StartAnimationMain();
    Frames(5);

    Get<Game::ResultController>("Canvas/Result").OnClickButton();
    int resetFrame = -1, armedFrame = -1;
    for (int n = 1; n <= 120 && armedFrame < 0; ++n) {
        Frame();
        if (resetFrame < 0 && At("Player").GetTransform().Position().z == 0.0f) {
            resetFrame = n;
            EXPECT_GE(Darkness(), 0.99f) << "reset while the screen is dark";
            EXPECT_EQ(At("Cpu").GetTransform().Position(), glm::vec3(3, 0, 0));
            EXPECT_FALSE(Get<Animator>("C10/Volume").IsEnabled());
            EXPECT_FALSE(Get<Animator>("Canvas/Result").IsEnabled());
            At("Cpu").GetTransform().SetPosition({3, 0, 1});  // a second reset would undo this
        }
        // Checked after the reset test in the same pass, so a race armed in the reset's own frame
        // would give equal numbers and fail the strict comparison below.
        if (GameData::GameState == GameData::StateRaceLive) armedFrame = n;
    }
    // The fade to dark takes 15 frames and the reset follows one frame later: 15 + 1 = 16.
    EXPECT_NEAR(resetFrame, 16, 1) << "one frame after the fade-in that comes 0.5 s later";
    EXPECT_EQ(At("Cpu").GetTransform().Position().z, 1.0f) << "reset once";
    ASSERT_GT(armedFrame, resetFrame);
    EXPECT_EQ(Darkness(), 0.0f);
    EXPECT_EQ(GameData::GameSubState, GameData::SubStateReady);
    EXPECT_EQ(GameData::RaceRank, 0);
    EXPECT_EQ(GameData::TangleStartState, (std::array<int, 5>{}));
}

TEST_F(GameMainTest, AMissingColumnIsReportedAndTheRestOfTheSceneIsStillReset) {
    LoadRace();
    ASSERT_GT(UntilArmed(), 0);
    ASSERT_TRUE(
        FramesUntil([] { return GameData::GameSubState == GameData::SubStateRacing; }, 200));
    TestSupport::LogCapture log;
    // The null entry goes in front, which moves the real column to index 1. The board check below
    // therefore passes only if the loop carries on after the entry it can't use.
    Main().ctlBoardColumns.insert(Main().ctlBoardColumns.begin(), nullptr);
    GameData::EnterSubState(GameData::SubStatePlayerGoal);
    GameData::ConfirmResult();
    Get<Animator>("P10/Volume").SetEnabled(true);
    At("Player").GetTransform().SetPosition({0, 0, 29});
    Main().FadeOut();
    // UntilArmed stops at the first live frame, so GameState must have left the live state by now.
    // Otherwise the wait would end after one frame, before the reset has happened.
    ASSERT_GT(UntilArmed(), 0);
    EXPECT_FALSE(Get<Animator>("P10/Volume").IsEnabled());
    EXPECT_EQ(At("Player").GetTransform().Position().z, 0.0f);
    EXPECT_TRUE(
        log.Contains("Game.GameMainController.ctlBoardColumns[0]: the link to "
                     "Game.BoardColumnController is not set"));
}

TEST_F(GameMainTest, UpdateMoneyOfZeroRefreshesTheHudAndWritesNothing) {
    LoadRace();
    Frame();
    Main().UpdateMoney(0);
    EXPECT_EQ(Money(), "0");
    EXPECT_FALSE(Prefs::HasKey(Game::MoneyController::MoneyKey));
    Main().UpdateMoney(300);
    // A second store reads the file itself, so a value held just in memory would not pass.
    EXPECT_EQ(PreferenceStore(PrefsFile()).GetInt(Game::MoneyController::MoneyKey), 300)
        << "saved at once";
    for (int i = 0; i < 90 && Money() != "300"; ++i) Frame();  // the HUD counts a rise up
    EXPECT_EQ(Money(), "300");
}

// --- frame order ----------------------------------------------------------------------------

struct SolveCase {
    const char* name;
    bool debugTap;  // solved by a "Debug" tap (raised in the frame step), else by a carry
                    // (raised in the tween step)
};
// GoogleTest finds this by argument-dependent lookup. Without it the parameter would be printed as
// raw bytes, including a pointer that can differ between runs.
void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << c.name;
}
class FrameOrderTest : public GameMainTest, public testing::WithParamInterface<SolveCase> {};

TEST_P(FrameOrderTest, TheRunnerSeesTheSolutionBeforeTheMainControllerClearsIt) {
    const SolveCase& c = GetParam();
    LoadRace(true, !c.debugTap);
    ASSERT_GT(UntilArmed(), 0);
    GameData::EnterSubState(GameData::SubStateRacing);  // past the countdown
    Runner("Player").SetWalkingAnimation();
    // The player stops at the lane board at z 10, which is what brings the puzzle board in.
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Player"); }, 60));
    auto& puzzle = c.debugTap ? Get<Game::RopeGameController>("Board/Puzzle")
                              : Get<Game::RopeGameController>("Board");
    // The slide takes 18 frames and the delay 15, so 40 frames leave seven to spare.
    Frames(40);  // the board slides in; the puzzle is enabled 0.5 s after it arrives
    ASSERT_TRUE(puzzle.IsEnabled());
    const Camera& camera = Get<Camera>("Camera");
    if (c.debugTap) {
        Tap(At("Board/Debug"), &camera);
    } else {
        // The tapper gets one callback that runs a frame and one that taps a world point, so its
        // carries pass through the same input path as a player's.
        TestSupport::TangleTapper tapper(
            puzzle, [&] { Frame(); }, [&](glm::vec3 p) { TapAt(p, &camera); });
        ASSERT_TRUE(tapper.Solve());
    }
    const double solvedAt = Now();
    EXPECT_TRUE(At("Canvas/Clear").ActiveSelf() || GameData::isTangleClearForUi);

    // An event that does not happen leaves -1 here, and the difference from solvedAt then turns
    // negative and fails the check.
    double openedAt = -1, hiddenAt = -1;
    for (int n = 0; n < 120; ++n) {
        Frame();
        if (openedAt < 0 && Get<Animator>("P10/Volume").IsEnabled()) openedAt = Now();
        if (hiddenAt < 0 && !At("Board").ActiveSelf()) hiddenAt = Now();
    }
    EXPECT_NEAR(openedAt - solvedAt, 2.0, Step + 1e-6) << "the runner's 2 s from that frame";
    // One frame until the flag is seen, 1.5 s of waiting and 0.6 s of sliding out: about 2.13 s,
    // or 64 frames, well inside the loop's 120.
    EXPECT_NEAR(hiddenAt - solvedAt, 1.5 + Step + 0.6, 2 * Step)
        << "hidden 1.5 s after the main controller saw the flag in the next frame";
    EXPECT_FALSE(GameData::isTangleClearForPlayer);
    // The board stands at z 10, so a z above 11 shows that the runner went on and did not merely
    // start.
    EXPECT_GT(At("Player").GetTransform().Position().z, 11.0f) << "ran on through the board";
}
const SolveCase SolveCases[] = {{"DebugTap", true}, {"Carry", false}};
// The lambda puts the case's name in the test name in place of an index, so names must be unique
// and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Solutions, FrameOrderTest, testing::ValuesIn(SolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
