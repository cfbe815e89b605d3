// The result screen on the content's HUD template: rows filled by arrival, their entrance
// sequence and late entrances, the payout, the button's lock and what it starts.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/io/PreferenceStore.h"
#include "engine/motion/Animator.h"
#include "engine/ui/TextLabel.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/ui/FadeController.h"
#include "src/ui/ResultController.h"
#include "src/ui/ResultRankPartsController.h"
#include "src/ui/UiController.h"
#include "support/RaceFixture.h"
#include "support/RaceScene.h"

using namespace Engine;
using Game::GameData;
using Game::ResultController;

namespace {

// The player's lineColor. The CPU runners use the remaining numbers 0, 1, 3 and 4, which is why
// the lists below skip 2.
constexpr int Player = 2;

// Loads a race scene and puts it straight into the racing state. Tests then report arrivals with
// Arrive, open the screen with PlayerArrives, and let Watch run frames while it records when each
// row's animator is first enabled. Times are measured from the opening, so PlayerArrives has to
// come before Watch.
class ResultControllerTest : public TestSupport::RaceFixture {
protected:
    void SetUp() override {
        LoadText(TestSupport::RaceScene().Text());
        Frame();
        GameData::ArmRace();
        GameData::EnterSubState(GameData::SubStateRacing);
    }
    ResultController& Result() { return Get<ResultController>("Canvas/Result"); }
    // Ranks count from 0 and row objects from 1: rank 0 is Row1, rank 4 is Row5.
    std::string RowPath(int rank) {
        return "Canvas/Result/Panel/Rows/Row" + std::to_string(rank + 1);
    }
    Animator& RowAnimator(int rank) { return Get<Animator>(RowPath(rank)); }
    std::string Name(int rank) { return Get<TextLabel>(RowPath(rank) + "/txtName").GetText(); }
    // Which background of a row is shown (-1: none, -2: more than one).
    int Background(int rank) {
        // The first active background stores its index; a second turns it into -2, and further
        // ones leave it there.
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (At(RowPath(rank) + "/Bases/Base" + std::to_string(i)).ActiveSelf())
                shown = shown == -1 ? i : -2;
        return shown;
    }
    // A runner's arrival as the runners report it.
    void Arrive(int lineColor) {
        // GameData::Arrive hands out the rank, so the order of these calls decides the row: the
        // first arrival gets rank 0, the next rank 1.
        Get<Game::UiController>("Canvas").SetResultRankParts(GameData::Arrive(lineColor), lineColor,
                                                             "Runner" + std::to_string(lineColor));
    }
    // The arrival comes before the opening, so the player's row and payout are already settled
    // when the screen starts. The time is taken just before the animation starts, as the zero
    // point for the entered times.
    void PlayerArrives() {
        GameData::EnterSubState(GameData::SubStatePlayerGoal);
        Arrive(Player);
        _opened = Now();
        Get<Game::UiController>("Canvas").StartAnimationMain();
    }
    // Runs frames for `seconds`, noting when each row starts to enter (seconds after the
    // screen opened); other arrivals may be made at given times.
    void Watch(double seconds, std::map<double, int> arrivals = {}) {
        const double end = Now() + seconds;
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // add one frame too many.
        while (Now() < end - 1e-9) {
            Frame();
            // Works on its own copy of the map, and erasing an entry makes sure each arrival is
            // reported once. erase returns the next iterator, so the loop advances by hand only
            // when it keeps an entry.
            for (auto it = arrivals.begin(); it != arrivals.end();)
                if (Now() - _opened >= it->first - 1e-9) {
                    Arrive(it->second);
                    it = arrivals.erase(it);
                } else {
                    ++it;
                }
            // Only the first sighting is stored. This runs after the arrivals, so a row that
            // enters directly on arrival is noted in the same frame.
            for (int r = 0; r < 5; ++r)
                if (!entered[r] && RowAnimator(r).IsEnabled()) entered[r] = Now() - _opened;
        }
    }
    // Empty means the row has not entered. Values survive from one Watch to the next until a test
    // resets them.
    std::optional<double> entered[5];
    double _opened = 0;
};

// --- rows and payout ------------------------------------------------------------------------

struct FinishCase {
    const char* name;
    int cpusBefore;  // CPU arrivals before the player
    int payout;
};
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}
class FinishTest : public ResultControllerTest, public testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTest, RowsUpToThePlayersEnterHalfASecondApartAndThePayoutFollowsTheRank) {
    const FinishCase& c = GetParam();
    // The index is also the rank each CPU gets. With two CPUs before the player, rows 0 and 1 show
    // backgrounds 0 and 1, and row 2 shows the player's.
    const int cpus[] = {0, 1, 3, 4};
    for (int i = 0; i < c.cpusBefore; ++i) Arrive(cpus[i]);
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(RowAnimator(r).IsEnabled()) << "filled, not shown";
    PlayerArrives();
    EXPECT_TRUE(Get<Animator>("Canvas/Result").IsEnabled()) << "the screen enters";
    EXPECT_EQ(Get<TextLabel>("Canvas/Result/Panel/Reward/txtNumMoney").GetText(),
              std::to_string(c.payout));
    // Long enough for the fullest case: five rows half a second apart, the last entering at 2.5 s.
    Watch(3.0);
    for (int r = 0; r <= c.cpusBefore; ++r) {
        ASSERT_TRUE(entered[r].has_value()) << "row " << r;
        // Row 0 is due at 0.5 s and row 4 at 2.5 s. Entrances are only seen at the end of a frame,
        // so one frame step of difference is allowed.
        EXPECT_NEAR(*entered[r], 0.5 * (r + 1), Step + 1e-6) << "row " << r;
        EXPECT_EQ(Background(r), r == c.cpusBefore ? Player : cpus[r]);
        EXPECT_EQ(Name(r), "Runner" + std::to_string(Background(r)));
    }
    for (int r = c.cpusBefore + 1; r < 5; ++r) EXPECT_FALSE(entered[r].has_value()) << r;
    EXPECT_FALSE(Result().IsResultAnimation());
}
// The number of CPUs ahead equals the player's rank counted from 0, so the five cases cover each
// rank and its payout.
const FinishCase FinishCases[] = {
    {"First", 0, 300}, {"Second", 1, 100}, {"Third", 2, 50}, {"Fourth", 3, 10}, {"Last", 4, 5}};
INSTANTIATE_TEST_SUITE_P(Ranks, FinishTest, testing::ValuesIn(FinishCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultControllerTest, ARunnerArrivingDuringTheSequenceJoinsIt) {
    Arrive(0);
    PlayerArrives();  // rank 1
    // The arrival at 0.7 s falls between row 0 at 0.5 s and row 1 at 1.0 s, so the new rank 2 is
    // queued behind them and enters at 1.5 s.
    Watch(2.5, {{0.7, 1}});
    ASSERT_TRUE(entered[2].has_value());
    EXPECT_NEAR(*entered[1], 1.0, Step + 1e-6);
    EXPECT_NEAR(*entered[2], 1.5, Step + 1e-6) << "0.5 s after the row before it";
}

TEST_F(ResultControllerTest, ARunnerArrivingAfterTheSequenceEntersAtOnce) {
    PlayerArrives();  // rank 0
    // Only the player's row was waiting, and it enters at 0.5 s. Both arrivals come after that
    // sequence has ended, so each row is expected at its own arrival time.
    Watch(2.0, {{1.2, 3}, {1.6, 4}});
    ASSERT_TRUE(entered[1] && entered[2]);
    EXPECT_NEAR(*entered[1], 1.2, Step + 1e-6);
    EXPECT_NEAR(*entered[2], 1.6, Step + 1e-6);
    EXPECT_EQ(Background(2), 4);
    EXPECT_EQ(Result().MoneyNum(), 300) << "other runners never change the payout";
}

// --- button ---------------------------------------------------------------------------------

TEST_F(ResultControllerTest, TheButtonPaysOnceWhileLockedThenAgain) {
    Arrive(0);
    PlayerArrives();  // rank 1: 100
    Frames(10);
    Result().OnClickButton();
    EXPECT_EQ(Prefs::GetInt(Game::MoneyController::MoneyKey), 100);
    EXPECT_EQ(GameData::GameState, GameData::StateResultConfirmed);
    EXPECT_EQ(Get<TextLabel>("Canvas/Money/txtNumMoney").GetText(), "100");
    Frame();
    EXPECT_TRUE(Get<Game::FadeController>("Canvas/Fade").GetFadeFlg()) << "fading out";
    Frames(9);  // 0.3 s
    Result().OnClickButton();
    EXPECT_EQ(Prefs::GetInt(Game::MoneyController::MoneyKey), 100) << "locked";
    // With the ten frames already run this makes 31 since the first click, just over one second at
    // 30 frames a second, so the lock has expired and the payout of 100 is added again.
    Frames(21);  // 1 s after the first
    Result().OnClickButton();
    EXPECT_EQ(Prefs::GetInt(Game::MoneyController::MoneyKey), 200);
}

// --- reset ----------------------------------------------------------------------------------

TEST_F(ResultControllerTest, AResetStopsRowsOfTheFinishedRaceFromEnteringLater) {
    for (int cpu : {0, 1, 3}) Arrive(cpu);
    PlayerArrives();  // last but one: the sequence runs for 2 s
    // By now only row 0, due at 0.5 s, has entered. Rows 1 to 3 are still waiting, which gives the
    // reset something to stop.
    Watch(0.6);
    ASSERT_TRUE(Result().IsResultAnimation());
    Arrive(4);  // a late runner: waits for the sequence, which now also reaches its row
    Result().OnClickButton();
    Result().InitAnimator();  // as the next race's reset does
    EXPECT_FALSE(Result().IsResultAnimation());
    // Forgets the entrance already recorded, so the next Watch reports any row whose animator is
    // enabled after the reset, including row 0 if it had been left on.
    for (int r = 0; r < 5; ++r) entered[r].reset();
    // Runs well past the 2.5 s at which the last row would have entered had the sequence gone on.
    Watch(3.0);
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(entered[r].has_value()) << "row " << r;
    EXPECT_FALSE(Get<Animator>("Canvas/Result").IsEnabled());
}

// --- content faults -------------------------------------------------------------------------

TEST_F(ResultControllerTest, ARankWithoutARowIsRefused) {
    TestSupport::LogCapture log;
    // Two CPU numbers are repeated to get six arrivals for five rows. The first five take ranks 0
    // to 4, and the refused sixth must leave RankNum at 4.
    for (int cpu : {0, 1, 3, 4, 0, 1}) Arrive(cpu);  // the sixth arrival: rank 5
    EXPECT_EQ(Result().RankNum(), 4);
    EXPECT_TRUE(log.Contains(
        "Game.ResultController.ctlResultRankParts: a runner arrived at rank 5, but the list "
        "holds rows 0..4; refused"));
    // Goes past GameData::Arrive to pass a negative rank with the player's number. The payout
    // staying at 0 shows that a refused arrival earns nothing.
    Get<Game::UiController>("Canvas").SetResultRankParts(-1, 2, "YOU");
    EXPECT_TRUE(log.Contains("rank -1"));
    EXPECT_EQ(Result().MoneyNum(), 0);
}

TEST_F(ResultControllerTest, ARunnerNumberWithoutABackgroundIsRefused) {
    TestSupport::LogCapture log;
    Arrive(0);
    // 5 is the first number beyond the backgrounds 0 to 4. The name must stay too, so the call may
    // not write half of the row before refusing.
    Get<Game::ResultRankPartsController>(RowPath(0)).SetPartsData(5, "Nobody");
    EXPECT_EQ(Background(0), 0) << "left as it was";
    EXPECT_EQ(Name(0), "Runner0");
    EXPECT_TRUE(log.Contains(
        "Game.ResultRankPartsController.objRankBase: no background for lineColor 5 (0..4)"));
}

}  // namespace
