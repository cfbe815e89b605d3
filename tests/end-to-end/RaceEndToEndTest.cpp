// The whole game, headless, in the real race scene: start-up, fade-in, countdown, five
// boards solved by taps on the pieces and slots, CPU runners' waits, ranks, the result screen
// and its button, the fade to the next race with everything reset, a second race played to
// its end, and the balance kept across a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "end-to-end/RaceDriver.h"
#include "engine/io/PreferenceStore.h"
#include "engine/motion/Animator.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "src/GameState.h"
#include "src/app/AppMain.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/ui/ResultController.h"
#include "support/RaceFixture.h"

using namespace Engine;
using Game::GameData;
using TestSupport::RaceDriver;

namespace {

const char* const Names[] = {"Red", "Blue", "YOU", "Green", "Purple"};
const float LaneX[] = {-6, -3, 0, 3, 6};

class RaceEndToEnd : public TestSupport::RaceFixture {
protected:
    void SetUp() override {
        LoadContent("scenes/main.json");
        driver.Watch([this] { Record(); });
    }

    std::string Text(const std::string& path) {
        return RaceDriver::At(path).GetComponent<TextLabel>()->GetText();
    }
    float Darkness() { return RaceDriver::At("Canvas/Fade").GetComponent<UiImage>()->color.a; }

    // --- what the watcher records ---------------------------------------------------------
    struct Wait {
        double start, end;
    };
    // CPU runners' stops before the goal, each with the time it ran again.
    std::map<int, std::vector<Wait>> cpuWaits;
    std::vector<int> arrivals;  // runner numbers in the order they reached "Goal"
    void Record() {
        for (int no = 0; no < RaceDriver::RunnerCount; ++no) {
            if (no == RaceDriver::Player) continue;
            auto& waits = cpuWaits[no];
            const bool stopped = RaceDriver::Stopped(no);
            const bool open = !waits.empty() && waits.back().end < 0;
            const float z = RaceDriver::Position(no).z;
            if (stopped && !open && z > 1.0f && z < 240.0f &&
                GameData::GameState == GameData::StateRaceLive)
                waits.push_back({Now(), -1});
            if (!stopped && open) waits.back().end = Now();
        }
        while (static_cast<int>(arrivals.size()) < GameData::RaceRank) {
            for (int no = 0; no < RaceDriver::RunnerCount; ++no)
                if (RaceDriver::Runner(no).GetComponent<Animator>()->GetBool("isWaving") &&
                    std::find(arrivals.begin(), arrivals.end(), no) == arrivals.end()) {
                    arrivals.push_back(no);
                    break;
                }
            if (static_cast<int>(arrivals.size()) < GameData::RaceRank) break;
        }
    }

    // --- one race -------------------------------------------------------------------------
    // From the fade-in to the countdown's end: every runner released at once.
    void StartRace() {
        ASSERT_TRUE(
            driver.RunUntil([] { return GameData::GameState == GameData::StateRaceLive; }, 10));
        EXPECT_EQ(GameData::GameSubState, GameData::SubStateReady);
        EXPECT_EQ(GameData::RaceRank, 0);
        EXPECT_EQ(GameData::TangleStartState, (std::array<int, 5>{}));
        EXPECT_EQ(Darkness(), 0.0f) << "the fade-in has finished";
        for (int no = 0; no < 5; ++no) {
            EXPECT_EQ(RaceDriver::Position(no), glm::vec3(LaneX[no], 0, 0)) << Names[no];
            EXPECT_TRUE(RaceDriver::Stopped(no));
        }
        driver.Step();
        EXPECT_EQ(GameData::GameSubState, GameData::SubStateCountdown);
        EXPECT_TRUE(RaceDriver::At("Canvas/StartCount").ActiveSelf()) << "3-2-1-GO";
        ASSERT_TRUE(
            driver.RunUntil([] { return GameData::GameSubState == GameData::SubStateRacing; }, 5));
        for (int no = 0; no < 5; ++no)
            EXPECT_EQ(RaceDriver::Runner(no).MoveAmount(), glm::vec3(0, 0, 0.5f)) << Names[no];
        EXPECT_FALSE(RaceDriver::At("Canvas/StartCount").ActiveSelf());
    }

    // The player's runner at board `b` (0-based): stops, the board comes, taps solve it, the
    // runner runs on 2 s later.
    void PlayBoard(int b, double idleBeforeSolving = 0) {
        SCOPED_TRACE("board " + std::to_string(b + 1));
        ASSERT_TRUE(driver.RunUntil([] { return RaceDriver::Stopped(RaceDriver::Player); }, 30));
        const float z = RaceDriver::Position(RaceDriver::Player).z;
        EXPECT_GT(z, RaceDriver::BoardZ[b] - 0.8f) << "in the board's volume";
        EXPECT_LT(z, RaceDriver::BoardZ[b] - 0.2f);
        EXPECT_EQ(GameData::TangleStartState[RaceDriver::Player], b + 1) << "the layout's count";
        ASSERT_TRUE(driver.RunUntil(
            [] {
                return RaceDriver::Puzzle().IsEnabled() &&
                       glm::distance(RaceDriver::Board().GetTransform().Position(),
                                     RaceDriver::ShownBoardPosition()) < 1e-3f;
            },
            3))
            << "the board in front of the camera, its puzzle taking taps";
        driver.RunFor(idleBeforeSolving);
        EXPECT_TRUE(RaceDriver::Stopped(RaceDriver::Player)) << "waits for as long as it takes";
        ASSERT_TRUE(driver.SolveBoard());
        const double solved = Now();
        ASSERT_TRUE(
            driver.RunUntil([] { return RaceDriver::At("Canvas/Clear").ActiveSelf(); }, 0.2))
            << "EXCELLENT!";
        ASSERT_TRUE(driver.RunUntil([] { return !RaceDriver::Stopped(RaceDriver::Player); }, 4));
        EXPECT_GE(Now() - solved, 2.0) << "2 s after the solution";
        EXPECT_LE(Now() - solved, 2.6) << "once the opened board has left the runner";
        ASSERT_TRUE(driver.RunUntil([] { return !RaceDriver::Board().ActiveSelf(); }, 1))
            << "the board slid away";
    }

    // The player's arrival: the result screen and its rows, then (once every runner is in,
    // when asked) the button. Returns the player's rank.
    int FinishRace(bool waitForAll) {
        EXPECT_TRUE(driver.RunUntil(
            [] { return GameData::GameSubState == GameData::SubStatePlayerGoal; }, 30));
        const int rank = GameData::RaceRank - 1;
        EXPECT_EQ(arrivals.size(), static_cast<std::size_t>(rank + 1));
        EXPECT_EQ(arrivals.empty() ? -1 : arrivals.back(), RaceDriver::Player);
        EXPECT_NEAR(RaceDriver::Position(RaceDriver::Player).z, 245.5f - 0.4f, 0.5f)
            << "at the goal";
        EXPECT_TRUE(RaceDriver::At("Canvas/Result").GetComponent<Animator>()->IsEnabled());
        EXPECT_EQ(Text("Canvas/Result/Panel/Reward/txtNumMoney"),
                  std::to_string(Game::ResultController::Payout(rank)));
        if (waitForAll) {
            EXPECT_TRUE(driver.RunUntil([] { return GameData::RaceRank == 5; }, 120));
        }
        driver.RunFor(3.0);  // every row in
        for (std::size_t r = 0; r < arrivals.size(); ++r) {
            const std::string row = "Canvas/Result/Panel/Rows/Row" + std::to_string(r + 1);
            EXPECT_EQ(Text(row + "/txtName"), Names[arrivals[r]]) << "row " << r + 1;
            EXPECT_TRUE(
                RaceDriver::At(row + "/Bases/Base" + std::to_string(arrivals[r])).ActiveSelf());
            EXPECT_NEAR(RaceDriver::At(row).GetComponent<UiRect>()->AnchoredPosition().x, 0.0f,
                        1.0f)
                << "row " << r + 1 << " has entered";
        }
        return rank;
    }

    // The button: pays, fades out and in, and the scene is reset under the dark screen.
    void ConfirmAndReset(int expectedBalance) {
        driver.ConfirmResult();
        EXPECT_EQ(GameData::GameState, GameData::StateResultConfirmed);
        EXPECT_EQ(Prefs::GetInt(Game::MoneyController::MoneyKey), expectedBalance);
        // The HUD counts the reward up from the old balance while coins fly to it.
        const std::string shown = std::to_string(expectedBalance);
        EXPECT_NE(Text("Canvas/Money/txtNumMoney"), shown);
        ASSERT_TRUE(
            driver.RunUntil([] { return RaceDriver::Position(RaceDriver::Player).z == 0.0f; }, 2))
            << "runners put back";
        EXPECT_GE(Darkness(), 0.99f) << "while the screen is dark";
        for (int no = 0; no < 5; ++no) {
            EXPECT_EQ(RaceDriver::Position(no), glm::vec3(LaneX[no], 0, 0));
            EXPECT_FALSE(RaceDriver::Runner(no).GetComponent<Animator>()->GetBool("isWaving"));
            for (float z : RaceDriver::BoardZ) {
                const std::string volume = "Boards/Lane" + std::to_string(no) + "_Board" +
                                           std::to_string(static_cast<int>(z)) + "/Volume";
                EXPECT_EQ(RaceDriver::At(volume).GetTransform().LocalPosition().y, 0.0f) << volume;
                EXPECT_FALSE(RaceDriver::At(volume).GetComponent<Animator>()->IsEnabled());
            }
        }
        EXPECT_FALSE(RaceDriver::At("Canvas/Result").GetComponent<Animator>()->IsEnabled());
        EXPECT_LT(
            RaceDriver::At("Canvas/Result/Panel").GetComponent<UiRect>()->AnchoredPosition().y,
            -2000.0f)
            << "the result screen out of sight";
        EXPECT_TRUE(driver.RunUntil([&] { return Text("Canvas/Money/txtNumMoney") == shown; }, 1.5))
            << "the count ends on the balance";
        cpuWaits.clear();
        arrivals.clear();
    }

    void CheckCpuWaits() {
        for (auto& [no, waits] : cpuWaits) {
            SCOPED_TRACE(Names[no]);
            ASSERT_EQ(waits.size(), 5u) << "one stop per board";
            for (std::size_t b = 0; b < waits.size(); ++b) {
                const double wait = waits[b].end - waits[b].start;
                EXPECT_GE(wait, 14.0) << "board " << b + 1;
                EXPECT_LE(wait, 20.0 + 0.7) << "board " << b + 1 << ": the wait, then the opening";
            }
        }
    }

    RaceDriver driver{[this] { Frame(); }};
};

TEST_F(RaceEndToEnd, TwoRacesPlayedWithTapsPayByRankAndTheBalanceOutlivesARestart) {
    ASSERT_TRUE(driver.RunUntil([] { return Game::AppMain::IsInitialized(); }, 5));
    EXPECT_EQ(Text("Canvas/Money/txtNumMoney"), "0") << "a fresh installation";
    EXPECT_EQ(Darkness(), 1.0f) << "black until the fade-in";

    // Race 1: the player solves every board at once and wins.
    StartRace();
    for (int b = 0; b < 5; ++b) PlayBoard(b);
    const int first = FinishRace(true);
    EXPECT_EQ(first, 0);
    CheckCpuWaits();
    ConfirmAndReset(300);

    // Race 2: the player lingers at the first board until every CPU runner is home (their
    // slowest race: 16.4 s of running and five waits of at most 20.7 s).
    StartRace();
    PlayBoard(0, 125);
    EXPECT_EQ(GameData::RaceRank, 4);
    for (int b = 1; b < 5; ++b) PlayBoard(b);
    const int second = FinishRace(false);
    EXPECT_EQ(second, 4);
    CheckCpuWaits();
    ConfirmAndReset(300 + Game::ResultController::Payout(second));
    StartRace();  // and the third begins

    // A restart of the game with the same preference file shows the balance.
    const int balance = 300 + Game::ResultController::Payout(second);
    Prefs::Close();
    Prefs::Open(PrefsFile());
    Game::ResetGameState();  // static state as a new process has it
    LoadContent("scenes/main.json");
    ASSERT_TRUE(driver.RunUntil([] { return GameData::GameState == GameData::StateRaceLive; }, 5));
    EXPECT_EQ(Text("Canvas/Money/txtNumMoney"), std::to_string(balance));
    EXPECT_EQ(PreferenceStore(PrefsFile()).GetInt(Game::MoneyController::MoneyKey), balance);
}

}  // namespace
