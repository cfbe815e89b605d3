/*
 * Checks the saved balance, the stage count and the race's static values. GameDataTest opens a
 * preference file in a fresh folder for each test, and a second PreferenceStore on the same file
 * shows what has reached the disk. For the transitions, Reach brings GameData to a row's starting
 * values, the trace is opened, one call is made and the trace closed; then all values and the
 * written line are compared. GameData outlives a test, so Reach begins with a reset.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/io/PreferenceStore.h"
#include "engine/trace/Trace.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Game::GameData;

namespace {

// The race's values, compared as a whole so a transition that writes one value too many fails.
struct Race {
    // The defaults are the values at process start, so an empty Race in the table below stands for
    // that.
    int state = 0, subState = 0, rank = 0;
    std::array<int, 5> counts{};
    bool forUi = false, forPlayer = false;
    bool operator==(const Race&) const = default;
};
void PrintTo(const Race& r, std::ostream* os) {
    *os << "state " << r.state << "/" << r.subState << ", rank " << r.rank << ", counts";
    for (int n : r.counts) *os << " " << n;
    *os << ", flags " << r.forUi << r.forPlayer;
}

// Filled by position: the order must follow the members of Race, as two swapped int values would
// still compile.
Race Current() {
    return {GameData::GameState,          GameData::GameSubState,
            GameData::RaceRank,           GameData::TangleStartState,
            GameData::isTangleClearForUi, GameData::isTangleClearForPlayer};
}

// Brings the values to `r` through the transitions alone, as the race would, untraced.
void Reach(const Race& r) {
    GameData::Reset();
    if (r.state != GameData::StateNotStarted) GameData::ArmRace();
    // Arming clears the counts and the rank, so it comes before the loops that build them up.
    for (int runner = 0; runner < GameData::RunnerCount; ++runner)
        for (int i = 0; i < r.counts[static_cast<std::size_t>(runner)]; ++i)
            GameData::ReachObstacle(runner);
    // Only the number of arrivals matters for the rank; the remainder keeps the runner's number
    // below RunnerCount.
    for (int i = 0; i < r.rank; ++i) GameData::Arrive(i % GameData::RunnerCount);
    if (r.forUi || r.forPlayer) {
        GameData::RaiseSolution("Debug");
        // Raising sets both flags, so an unwanted one is lowered again. The HUD's flag can be
        // taken only in a live race, which is why this happens before the result is confirmed.
        if (!r.forUi && r.state == GameData::StateRaceLive) GameData::TakeSolutionForUi();
        if (!r.forPlayer) GameData::AwaitSolution();
    }
    GameData::EnterSubState(r.subState);
    if (r.state == GameData::StateResultConfirmed) GameData::ConfirmResult();
    // A fatal check leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(Current(), r) << "not reachable";
}

class GameDataTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override { Prefs::Open(_file); }
    TestSupport::TempFolder _folder{"gamedata"};
    std::filesystem::path _file = _folder / "prefs.json";
};

TEST_F(GameDataTest, AFreshInstallationHasNoMoneyAndStageOne) {
    auto& money = Make("money").AddComponent<Game::MoneyController>();
    // -1 marks a balance not loaded yet; the first UpdateMoney, even with a change of 0, reads it
    // from the store.
    EXPECT_EQ(money.money, -1);
    EXPECT_EQ(money.UpdateMoney(0), 0);
    EXPECT_EQ(GameData::StageCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(_file)) << "a zero change writes nothing";
}

TEST_F(GameDataTest, TheBalanceLoadsLazilyAndWritesThroughAcrossARestart) {
    {
        PreferenceStore seeded(_file);
        seeded.SetInt(Game::MoneyController::MoneyKey, 120);
        seeded.Save();
    }
    // SetUp opened the store while the file did not exist, so it has to be opened again to see the
    // 120.
    Prefs::Open(_file);
    auto& money = Make("money").AddComponent<Game::MoneyController>();
    EXPECT_EQ(money.UpdateMoney(0), 120);
    EXPECT_EQ(money.UpdateMoney(300), 420);
    EXPECT_EQ(PreferenceStore(_file).GetInt(Game::MoneyController::MoneyKey), 420)
        << "saved at once";

    // A new component and a newly opened store hold nothing from before, so 420 can only come from
    // the file.
    auto& restarted = Make("again").AddComponent<Game::MoneyController>();
    Prefs::Open(_file);
    EXPECT_EQ(restarted.UpdateMoney(0), 420);
}

TEST_F(GameDataTest, TheBalanceSaturatesInsteadOfWrapping) {
    auto& money = Make("money").AddComponent<Game::MoneyController>();
    // Set directly, so no load takes place. Adding 300 would pass the largest int by 290, and the
    // balance stays at that largest value instead.
    money.money = std::numeric_limits<int>::max() - 10;
    EXPECT_EQ(money.UpdateMoney(300), std::numeric_limits<int>::max());
    EXPECT_EQ(PreferenceStore(_file).GetInt(Game::MoneyController::MoneyKey),
              std::numeric_limits<int>::max());
}

TEST_F(GameDataTest, ABalanceThatCannotBeSavedIsKeptAndSavedWithTheNextChange) {
    TestSupport::LogCapture log;
    auto& money = Make("money").AddComponent<Game::MoneyController>();
    EXPECT_EQ(money.UpdateMoney(100), 100);
    int first = 0, second = 0;
    {
        TestSupport::FullDisk full;  // judged after: failures printed to a file would be lost
        first = money.UpdateMoney(300);
        second = money.UpdateMoney(50);
    }
    EXPECT_EQ(first, 400);
    EXPECT_EQ(second, 450);
    EXPECT_FALSE(money.IsSaved());
    EXPECT_EQ(PreferenceStore(_file).GetInt(Game::MoneyController::MoneyKey), 100)
        << "the file keeps the last save";
    ASSERT_EQ(log.lines.size(), 1u) << "said once, not once a payout";
    // The message names 400, the balance of the first failed save; 450 fails without a line of its
    // own.
    EXPECT_TRUE(log.Contains("the balance (400) could not be saved: cannot save preferences to " +
                             _file.string()));
    // The whole balance is written, not the change: 450 + 10 puts 460 in the file and makes up for
    // both failed saves.
    EXPECT_EQ(money.UpdateMoney(10), 460);
    EXPECT_TRUE(money.IsSaved());
    EXPECT_EQ(PreferenceStore(_file).GetInt(Game::MoneyController::MoneyKey), 460);
}

TEST_F(GameDataTest, ABalanceInAStoreThatDoesNotSaveIsKeptWithNoSecondMessage) {
    std::filesystem::create_directories(_file);  // not a file: this run does not save
    TestSupport::LogCapture log;
    Prefs::Open(_file);
    auto& money = Make("money").AddComponent<Game::MoneyController>();
    EXPECT_EQ(money.UpdateMoney(300), 300);
    EXPECT_FALSE(money.IsSaved());
    EXPECT_EQ(log.lines.size(), 1u) << "the store's own, at open";
}

TEST_F(GameDataTest, StageCountIsStoredAndSaved) {
    GameData::SetStageCount(4);
    EXPECT_EQ(GameData::StageCount(), 4);
    EXPECT_EQ(PreferenceStore(_file).GetInt("StageCount"), 4);
}

TEST_F(GameDataTest, RecreatingTheComponentResetsTheCodesButNotRankOrFlags) {
    const Race before{100, 20, 3, {1, 2, 3, 4, 5}, true, true};
    ASSERT_NO_FATAL_FAILURE(Reach(before));
    Make("data").AddComponent<GameData>();
    EXPECT_EQ(Current(), (Race{0, 0, 3, {}, true, true}));
}

// --- transitions ----------------------------------------------------------------------------

// A transition as a table entry: called with `Args`, its result as an int (0 when it has none).
template <auto Transition, auto... Args>
int Do() {
    // The branch not taken is discarded at compile time; otherwise casting a void result to int
    // would not compile. With the arguments as template parameters, each entry is a plain function
    // without parameters.
    if constexpr (std::is_void_v<decltype(Transition(Args...))>) {
        Transition(Args...);
        return 0;
    } else {
        return static_cast<int>(Transition(Args...));
    }
}
// A string literal cannot be a template argument, so this call needs a function of its own.
int SolveByOrder() {
    GameData::RaiseSolution("order");
    return 0;
}

struct TransitionCase {
    const char* name;
    Race before;
    int (*transition)();
    int result;
    Race after;
    std::string_view trace;  // the line written, from its event on; empty for none
};
void PrintTo(const TransitionCase& c, std::ostream* os) {
    *os << c.name;
}

class TransitionTest : public testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionTest, ChangesOnlyItsValuesAndTracesThem) {
    const TransitionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Reach(c.before));
    TestSupport::TempFolder folder{"transition"};
    // Opened only after Reach, whose own transitions would otherwise write lines too, and closed
    // before the file is read so that all of it has been written.
    Trace::Open(folder / "trace.jsonl");
    const int result = c.transition();
    ASSERT_EQ(Trace::Close(), std::nullopt);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Current(), c.after);
    const std::string lines = TestSupport::ReadBytes(folder / "trace.jsonl");
    const std::size_t event = lines.find("\"event\"");
    // Drops what stands before the event on the line. A file without any event is kept whole, so
    // unexpected text still fails against an empty row.
    const std::string written = event == std::string::npos ? lines : lines.substr(event);
    EXPECT_EQ(written, c.trace.empty() ? "" : std::string(c.trace) + "\n") << "one line or none";
}

constexpr std::array<int, 5> Counts{0, 1, 2, 0, 0};  // two obstacles for the player
const Race Ready{100, 0, 0, {}, false, false};
// With rank 2 the next arrival is given 2 and the rank becomes 3, so ranks are handed out from 0.
const Race Racing{100, 20, 2, Counts, false, false};
const Race Solved{100, 20, 2, Counts, true, true};
const Race Confirmed{120, 50, 5, Counts, true, true};
const Race Raised{0, 0, 0, {}, true, true};  // before any race, as in the standalone puzzle

// Flags left out of a Race are false. Rows where nothing may happen repeat the starting values as
// the result, such as taking a flag after the result is confirmed.
const TransitionCase TransitionCases[] = {
    {"ArmFromAFreshStart",
     {},
     Do<GameData::ArmRace>,
     0,
     Ready,
     R"("event":"state","GameState":100,"GameSubState":0})"},
    {"ArmAfterAResultStartsTheCountsAgainAndLeavesTheFlags",
     Confirmed,
     Do<GameData::ArmRace>,
     0,
     {100, 0, 0, {}, true, true},
     R"("event":"state","GameState":100,"GameSubState":0})"},
    {"EnterTheCountdown",
     Ready,
     Do<GameData::EnterSubState, 10>,
     0,
     {100, 10, 0, {}},
     R"("event":"state","GameState":100,"GameSubState":10})"},
    {"EnterThePlayersGoal",
     Racing,
     Do<GameData::EnterSubState, 50>,
     0,
     {100, 50, 2, Counts},
     R"("event":"state","GameState":100,"GameSubState":50})"},
    {"ConfirmKeepsTheSubStateAndTheCounts",
     {100, 50, 5, Counts},
     Do<GameData::ConfirmResult>,
     0,
     {120, 50, 5, Counts},
     R"("event":"state","GameState":120,"GameSubState":50})"},
    {"ReachAnObstacle",
     Racing,
     Do<GameData::ReachObstacle, 2>,
     3,
     {100, 20, 2, {0, 1, 3, 0, 0}},
     R"("event":"obstacle","runner":2,"count":3})"},
    {"ArriveTakesTheNextRank",
     Racing,
     Do<GameData::Arrive, 4>,
     2,
     {100, 20, 3, Counts},
     R"("event":"arrival","runner":4,"rank":2})"},
    {"TheStandalonePuzzleSetsThePlayersCount",
     {},
     Do<GameData::SetPlayerObstacleCount, 4>,
     0,
     {0, 0, 0, {0, 0, 4, 0, 0}},
     ""},
    {"RaiseBoth", Racing, SolveByOrder, 0, Solved, R"("event":"puzzle_solved","by":"order"})"},
    {"AwaitLowersOnlyThePlayersFlag",
     Solved,
     Do<GameData::AwaitSolution>,
     0,
     {100, 20, 2, Counts, true, false},
     ""},
    {"TheHudTakesItsFlag",
     Solved,
     Do<GameData::TakeSolutionForUi>,
     1,
     {100, 20, 2, Counts, false, true},
     ""},
    {"TheMainControllerTakesThePlayersFlag",
     Solved,
     Do<GameData::TakeSolutionForPlayer>,
     1,
     {100, 20, 2, Counts, true, false},
     ""},
    {"NothingToTake", Racing, Do<GameData::TakeSolutionForPlayer>, 0, Racing, ""},
    {"NoHudTakesAFlagOnceTheResultIsConfirmed", Confirmed, Do<GameData::TakeSolutionForUi>, 0,
     Confirmed, ""},
    {"NoMainControllerTakesAFlagBeforeTheRace", Raised, Do<GameData::TakeSolutionForPlayer>, 0,
     Raised, ""},
    {"ThePuzzleSceneTakesBothBeforeTheRace", Raised, Do<GameData::TakeSolution>, 1, {}, ""},
    {"ThePuzzleSceneTakesEither",
     {100, 20, 2, Counts, false, true},
     Do<GameData::TakeSolution>,
     1,
     Racing,
     ""},
    {"ResetPutsBackTheProcessStart", Confirmed, Do<GameData::Reset>, 0, {}, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, TransitionTest, testing::ValuesIn(TransitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
