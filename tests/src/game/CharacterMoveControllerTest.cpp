// Runners on small race scenes: running, stopping at boards and the goal, counting
// obstacles, the board waits of CPU and player runners, ranks, and the reset.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/motion/Animator.h"
#include "engine/physics/Collider.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/GameData.h"
#include "src/ui/ResultController.h"
#include "support/RaceFixture.h"
#include "support/RaceScene.h"

using namespace Engine;
using Game::CharacterMoveController;
using Game::GameData;

namespace {

// Gives the tests below their view of a running scene: objects are found by the names the scene
// text gave them, and the race is started by hand instead of by a countdown. GameData is shared
// static state, so Go must have run before a runner is expected to move.
class CharacterMoveTest : public TestSupport::RaceFixture {
protected:
    CharacterMoveController& Runner(const std::string& name) {
        return Get<CharacterMoveController>(name);
    }
    Animator& Opening(const std::string& board) { return Get<Animator>(board + "/Volume"); }
    // Opening or opened: the animator is disabled again once the opening has played.
    bool Opened(const std::string& board) {
        // Two signs are needed because the first one passes: while the opening plays the animator
        // is enabled, and afterwards only the raised volume, with a local y above 0.5, still shows
        // it.
        return Opening(board).IsEnabled() ||
               At(board + "/Volume").GetTransform().LocalPosition().y > 0.5f;
    }
    float Z(const std::string& name) { return At(name).GetTransform().Position().z; }
    // The race under way, as after the countdown.
    void Go(std::initializer_list<const char*> runners) {
        Frame();  // first-frame hooks: every runner at its start
        // Arming sets the sub-state back to 0, so it has to come before the racing sub-state is
        // entered.
        GameData::ArmRace();
        GameData::EnterSubState(GameData::SubStateRacing);
        for (const char* r : runners) Runner(r).SetWalkingAnimation();
    }
    // Looks at the move amount, not at the position, and compares it exactly: a stop is a move
    // amount set to zero, so no tolerance is needed.
    bool Stopped(const std::string& name) { return Runner(name).MoveAmount() == glm::vec3(0); }
};

// --- moving ---------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    int state, subState;
    bool moves;
};
// GoogleTest finds this overload by the argument's type and shows the case's name in a failure;
// without it the report would be a dump of the struct's bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}
class RunnerMoveTest : public CharacterMoveTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(RunnerMoveTest, RunsHalfAUnitPerFrameOnlyWhileTheRaceIsOn) {
    const MoveCase& c = GetParam();
    LoadText(TestSupport::RaceScene().Runner("Cpu", 3, 0, 0, false).Text());
    Go({"Cpu"});
    // Go has left the state at 100, and only Reset brings it to 0. Reset clears the sub-state as
    // well, which is why the case's sub-state is entered after it.
    if (c.state == GameData::StateNotStarted) GameData::Reset();  // no transition goes back
    GameData::EnterSubState(c.subState);
    if (c.state == GameData::StateResultConfirmed) GameData::ConfirmResult();
    // Stops a row whose state the steps above do not reach, since a runner that stands still for
    // the wrong reason would otherwise pass.
    ASSERT_EQ(GameData::GameState, c.state);
    Frames(10);
    EXPECT_FLOAT_EQ(Z("Cpu"), c.moves ? 5.0f : 0.0f);
    EXPECT_FLOAT_EQ(At("Cpu").GetTransform().Position().x, 3.0f);
}

// Some rows differ in one code only: 100/50 runs and 120/50 does not, 100/20 runs and 0/20 does
// not. So both the state and the sub-state must allow the move.
const MoveCase MoveCases[] = {
    {"Racing", 100, 20, true}, {"PlayerFinished", 100, 50, true},   {"Countdown", 100, 10, false},
    {"Ready", 100, 0, false},  {"ResultConfirmed", 120, 50, false}, {"NotStarted", 0, 20, false},
};
INSTANTIATE_TEST_SUITE_P(States, RunnerMoveTest, testing::ValuesIn(MoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoveTest, RunsAlongItsOwnForwardAxisNotScaledByFrameTime) {
    LoadText(TestSupport::RaceScene().Runner("Cpu", 0, 0, 0, false).Text());
    Go({"Cpu"});
    // A quarter turn about y points the forward axis from +z to +x, so four frames at 0.5 give x
    // 2.0 and leave z at 0, whatever the frame length.
    At("Cpu").GetTransform().SetEulerAngles({0, 90, 0});
    Frames(4, 0.1f);  // long frames move no further
    const glm::vec3 p = At("Cpu").GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

TEST_F(CharacterMoveTest, SetsExactlyOneAnimatorFlagPerState) {
    LoadText(TestSupport::RaceScene().Runner("Cpu", 0, 0, 0, false).Goal(3, 6).Text());
    Frame();
    Animator& a = Get<Animator>("Cpu");
    auto flagsOn = [&] {
        // Collects every flag that is on instead of asking for the expected one, so a flag left on
        // from the state before shows up as a second entry.
        std::vector<std::string> on;
        for (std::string_view f : CharacterMoveController::AnimatorFlags)
            if (a.GetBool(f)) on.emplace_back(f);
        return on;
    };
    EXPECT_TRUE(flagsOn().empty()) << "standing at the start";
    Go({"Cpu"});
    EXPECT_EQ(flagsOn(), std::vector<std::string>{"isRunning"});
    FramesUntil([&] { return Stopped("Cpu"); }, 60);
    EXPECT_EQ(flagsOn(), std::vector<std::string>{"isWaving"}) << "at the goal";
    Runner("Cpu").Init();
    EXPECT_TRUE(flagsOn().empty());
}

// --- boards ---------------------------------------------------------------------------------

TEST_F(CharacterMoveTest, ACpuRunnerWaitsFourteenToTwentySecondsThenRunsThroughTheOpenedBoard) {
    TestSupport::RaceScene s;
    const char* names[] = {"Red", "Blue", "Green", "Purple"};
    for (int i = 0; i < 4; ++i) {
        s.Runner(names[i], -6.0f + 3 * i, 0, i, false);
        s.LaneBoard(std::string(names[i]) + "Board", -6.0f + 3 * i, 10);
    }
    LoadText(s.Text());
    Go({"Red", "Blue", "Green", "Purple"});
    std::map<std::string, double> stoppedAt, openedAt;
    // 750 frames are 25 seconds: about 20 frames to reach the board at z 10, a wait of 20 seconds
    // at most, and time left to run past it.
    for (int frame = 0; frame < 30 * 25; ++frame) {
        Frame();
        for (const char* n : names) {
            // Only the first sighting is kept. The opening has to be looked for in every frame
            // because its animator is disabled again once it has played.
            if (!stoppedAt.count(n) && Stopped(n)) stoppedAt[n] = Now();
            if (!openedAt.count(n) && Opening(std::string(n) + "Board").IsEnabled())
                openedAt[n] = Now();
        }
    }
    int offWholeSeconds = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string n = names[i];
        SCOPED_TRACE(n);
        ASSERT_TRUE(stoppedAt.count(n) && openedAt.count(n));
        EXPECT_GT(Z(n), 10.0f) << "ran on past the board";
        const double wait = openedAt[n] - stoppedAt[n];
        EXPECT_GE(wait, 14.0 - 1e-6);
        // The opening can only be seen at a frame's end, so the upper bound allows one more frame
        // than the longest wait; the tiny margins take up rounding in the clock.
        EXPECT_LE(wait, 20.0 + Step + 1e-6);
        const double frames = wait * 30.0;
        // A whole number of seconds is a multiple of 30 frames: 15 s is 450 frames and leaves 0,
        // 15.5 s is 465 and leaves 15. Rounding first removes the clock's small errors.
        if (std::fmod(std::round(frames), 30.0) != 0.0) ++offWholeSeconds;
        EXPECT_EQ(GameData::TangleStartState[static_cast<std::size_t>(i)], 1);
    }
    EXPECT_GT(offWholeSeconds, 0) << "waits are real numbers, not whole seconds";
}

TEST_F(CharacterMoveTest, TwoVolumesOfOneObstacleCountOnceButEachStopsTheRunner) {
    // Both boxes become children of one parent, which is what makes them one obstacle. Their
    // animators start disabled, since being enabled is what begins an opening.
    auto volume = [](const char* name, float z) {
        return nlohmann::json{
            {"name", name},
            {"position", {0, 0, z}},
            {"components",
             {{{"type", "Engine.BoxCollider"},
               {"isTrigger", true},
               {"center", {0, 1.3, 0}},
               {"size", {2.7, 2.6, 0.7}}},
              {{"type", "Engine.Animator"}, {"controller", "board_open"}, {"enabled", false}}}}};
    };
    LoadText(TestSupport::RaceScene()
                 .Runner("Cpu", 0, 0, 1, false)
                 .Object({{"name", "Double"}, {"children", {volume("A", 10), volume("B", 14)}}})
                 .Goal(20, 30)
                 .Text());
    Go({"Cpu"});
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Cpu"); }, 60));
    EXPECT_LT(Z("Cpu"), 10.0f);
    EXPECT_EQ(GameData::TangleStartState[1], 1);
    // 21 seconds, one more than the longest wait, so running out of frames means the wait never
    // ended.
    ASSERT_TRUE(FramesUntil([&] { return !Stopped("Cpu"); }, 30 * 21));
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Cpu"); }, 60));
    EXPECT_GT(Z("Cpu"), 10.0f);
    EXPECT_LT(Z("Cpu"), 14.0f) << "stopped again at the second volume";
    EXPECT_EQ(GameData::TangleStartState[1], 1) << "the same obstacle";
    ASSERT_TRUE(FramesUntil([&] { return !Stopped("Cpu"); }, 30 * 21)) << "and waited again";
    // On the way to the goal at z 30 the runner crosses the line at z 20. Had the line counted,
    // the number would be 3 here.
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Cpu"); }, 60));
    EXPECT_EQ(GameData::TangleStartState[1], 2)
        << "the goal is the next obstacle; the line never counts";
}

TEST_F(CharacterMoveTest, ThePlayerWaitsForTheSolvedPuzzleThenTwoSecondsThenRunsOn) {
    LoadText(TestSupport::RaceScene()
                 .Runner("Player", 0, 0, 2, true)
                 .LaneBoard("Board10", 0, 10)
                 .Text());
    Go({"Player"});
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Player"); }, 60));
    EXPECT_EQ(GameData::TangleStartState[2], 1);
    EXPECT_TRUE(At("Board").ActiveSelf()) << "the tangle board is shown";
    EXPECT_FALSE(GameData::isTangleClearForPlayer);

    // 900 frames are 30 seconds, well past the 20 after which a CPU runner would have gone on.
    Frames(30 * 30);  // no time-out: it waits for as long as it takes
    EXPECT_TRUE(Stopped("Player"));
    EXPECT_FALSE(Opened("Board10"));

    Tap(At("Board/Debug"));  // the puzzle raises the flags in this frame
    const double solvedAt = Now();
    ASSERT_TRUE(FramesUntil([&] { return Opening("Board10").IsEnabled(); }, 90));
    EXPECT_NEAR(Now() - solvedAt, 2.0, 2 * Step);
    EXPECT_TRUE(Stopped("Player")) << "runs only once the volume has moved away";
    const double openedAt = Now();
    ASSERT_TRUE(FramesUntil([&] { return !Stopped("Player"); }, 60));
    EXPECT_LT(Now() - openedAt, 0.6);
    EXPECT_FALSE(GameData::isTangleClearForPlayer) << "consumed by the main controller";
}

// --- goal -----------------------------------------------------------------------------------

struct GoalLineCase {
    const char* name;
    bool isPlayer;
};
void PrintTo(const GoalLineCase& c, std::ostream* os) {
    *os << c.name;
}
class GoalLineTest : public CharacterMoveTest, public testing::WithParamInterface<GoalLineCase> {};

TEST_P(GoalLineTest, TheGoalLineNeverStopsARunnerAndOnlyThePlayerRaisesTheBanner) {
    const GoalLineCase& c = GetParam();
    LoadText(TestSupport::RaceScene()
                 .Runner("R", 0, 0, c.isPlayer ? 2 : 0, c.isPlayer)
                 .Goal(5, 40)
                 .Text());
    Go({"R"});
    // 16 frames carry the runner 8 units, past the line at 5 and far short of the goal at 40, so
    // neither a stop nor a rank can come from the goal.
    Frames(16);  // through the line at z 5
    EXPECT_GT(Z("R"), 6.0f);
    EXPECT_FALSE(Stopped("R"));
    EXPECT_EQ(At("Canvas/Goal").ActiveSelf(), c.isPlayer);
    EXPECT_EQ(GameData::TangleStartState, (std::array<int, 5>{}));
    EXPECT_EQ(GameData::RaceRank, 0);
}
const GoalLineCase GoalLineCases[] = {{"Player", true}, {"Cpu", false}};
INSTANTIATE_TEST_SUITE_P(Runners, GoalLineTest, testing::ValuesIn(GoalLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoveTest, ArrivalsTakeRanksInOrderAndThePlayersOpensTheResult) {
    // Start 2 units apart: Red first, then the player, then Blue and Green.
    LoadText(TestSupport::RaceScene()
                 .Runner("Red", -6, 4, 0, false)
                 .Runner("YOU", 0, 2, 2, true)
                 .Runner("Blue", -3, 0, 1, false)
                 .Runner("Green", 3, -2, 3, false)
                 .Goal(20, 30)
                 .Text());
    // All run at the same speed, so a start 2 units ahead is an arrival 4 frames earlier and the
    // order at the goal is known.
    Go({"Red", "YOU", "Blue", "Green"});
    ASSERT_TRUE(FramesUntil([&] { return GameData::RaceRank == 2; }, 120));
    EXPECT_EQ(GameData::GameSubState, GameData::SubStatePlayerGoal);
    EXPECT_TRUE(Get<Animator>("Canvas/Result").IsEnabled()) << "the result screen enters";
    EXPECT_FALSE(Stopped("Blue")) << "CPU runners still running go on";
    ASSERT_TRUE(FramesUntil([&] { return GameData::RaceRank == 4; }, 120));
    const char* expected[] = {"Red", "YOU", "Blue", "Green"};
    for (int rank = 0; rank < 4; ++rank)
        EXPECT_EQ(At("Canvas/Result/Panel/Rows/Row" + std::to_string(rank + 1) + "/txtName")
                      .GetComponent<TextLabel>()
                      ->GetText(),
                  expected[rank]);
    for (const char* r : expected) EXPECT_TRUE(Get<Animator>(r).GetBool("isWaving")) << r;
    EXPECT_EQ(Get<Game::ResultController>("Canvas/Result").MoneyNum(), 100) << "second place";
}

// --- reset ----------------------------------------------------------------------------------

struct ResetCase {
    const char* name;
    bool isPlayer;
    float solvedAfter;  // seconds after the stop; < 0: never
    // Counted from the stop, not from the solution: solved at 1 and reset at 2 falls halfway into
    // the two seconds, with the opening due at 3.
    float resetAfter;   // seconds after the stop
};
void PrintTo(const ResetCase& c, std::ostream* os) {
    *os << c.name;
}
class ResetTest : public CharacterMoveTest, public testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, InitStopsWhicheverBoardWaitIsRunningAndPutsTheRunnerBack) {
    const ResetCase& c = GetParam();
    LoadText(TestSupport::RaceScene()
                 .Runner("R", 0, 0, c.isPlayer ? 2 : 0, c.isPlayer)
                 .LaneBoard("Board10", 0, 10)
                 .Text());
    Go({"R"});
    ASSERT_TRUE(FramesUntil([&] { return Stopped("R"); }, 60));
    const double stop = Now();
    if (c.solvedAfter >= 0) {
        FramesUntil([&] { return Now() - stop >= c.solvedAfter; }, 30 * 30);
        Tap(At("Board/Debug"));
    }
    FramesUntil([&] { return Now() - stop >= c.resetAfter; }, 30 * 30);
    // Makes sure the wait was still pending at the reset; a board already opening would say
    // nothing about whether Init stopped it.
    ASSERT_FALSE(Opening("Board10").IsEnabled());

    // Confirmed before Init, because Init takes the runner out of the board's volume, and leaving
    // it in a live race could set it running.
    GameData::ConfirmResult();
    Runner("R").Init();
    GameData::RaiseSolution("Debug");  // a wait for the puzzle left running would go on
    // 25 seconds outlast any of the waits that could be left: up to 15 more for the CPU runner,
    // about 1 for the solved puzzle.
    Frames(30 * 25);
    EXPECT_FALSE(Opened("Board10")) << "no wait of the last race opens it";
    EXPECT_EQ(At("R").GetTransform().Position(), glm::vec3(0));
    EXPECT_TRUE(Stopped("R")) << "leaving the volume while the result is confirmed runs nothing";
}
const ResetCase ResetCases[] = {
    {"CpuBoardWait", false, -1, 5},
    {"PlayerWaitingForThePuzzle", true, -1, 5},
    {"PlayerInTheTwoSecondsAfterTheSolution", true, 1, 2},
};
INSTANTIATE_TEST_SUITE_P(Waits, ResetTest, testing::ValuesIn(ResetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- content faults -------------------------------------------------------------------------

TEST_F(CharacterMoveTest, ARunnerNumberOutsideZeroToFourIsRefusedAfterTheRunnerStops) {
    TestSupport::LogCapture log;
    LoadText(TestSupport::RaceScene().Runner("Cpu", 0, 0, 7, false).LaneBoard("B", 0, 10).Text());
    Go({"Cpu"});
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Cpu"); }, 60));
    // The number is an index into the five counts, so 7 has to be refused before anything is
    // counted.
    EXPECT_EQ(GameData::TangleStartState, (std::array<int, 5>{}));
    EXPECT_TRUE(log.Contains("Game.CharacterMoveController.playerNo: 7 is outside 0..4"));
    Frames(30 * 21);
    EXPECT_FALSE(Opened("B")) << "the handling stopped before the wait";
    EXPECT_TRUE(Stopped("Cpu"));
}

TEST_F(CharacterMoveTest, AVolumeWithoutParentIsReportedAndTheRunnerStaysStopped) {
    TestSupport::LogCapture log;
    LoadText(
        TestSupport::RaceScene()
            .Runner("Cpu", 0, 0, 0, false)
            .Object(
                {{"name", "Loose"},
                 {"position", {0, 1, 10}},
                 {"components",
                  {{{"type", "Engine.BoxCollider"}, {"isTrigger", true}, {"size", {3, 2, 1}}}}}})
            .Text());
    Go({"Cpu"});
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Cpu"); }, 60));
    EXPECT_TRUE(log.Contains("entered the volume 'Loose', which has no parent"));
    // An obstacle is known by the volume's parent; a box at the top level has none, so nothing is
    // counted.
    EXPECT_EQ(GameData::TangleStartState[0], 0);
}

TEST_F(CharacterMoveTest, ABoardVolumeWithoutAnimatorIsReportedWhenItsWaitEnds) {
    TestSupport::LogCapture log;
    LoadText(TestSupport::RaceScene()
                 .Runner("Cpu", 0, 0, 0, false)
                 .Object({{"name", "Bare"},
                          {"children",
                           {{{"name", "Volume"},
                             {"position", {0, 1, 10}},
                             {"components",
                              {{{"type", "Engine.BoxCollider"},
                                {"isTrigger", true},
                                {"size", {3, 2, 1}}}}}}}}})
                 .Text());
    Go({"Cpu"});
    ASSERT_TRUE(FramesUntil([&] { return Stopped("Cpu"); }, 60));
    // The missing animator is no matter yet: the obstacle is counted on entry and the fault shows
    // only when the wait ends.
    EXPECT_EQ(GameData::TangleStartState[0], 1);
    Frames(30 * 21);
    EXPECT_TRUE(log.Contains("the board volume 'Bare/Volume' has no animator"));
    EXPECT_TRUE(Stopped("Cpu"));
}

}  // namespace
