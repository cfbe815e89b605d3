// The browser page's race line: its exact bytes (the page and tools/test-web parse them), what
// it says while the scene has no balance or no store is open, and that it goes out once per
// change, at the end of the frame that made it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/tools/BrowserRaceReport.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

using Game::GameData;

namespace {

class BrowserRaceReportTest : public TestSupport::WorldFixture {
protected:
    BrowserRaceReportTest() { loop.AddSystem(report); }
    ~BrowserRaceReportTest() override {
        loop.RemoveSystem(report);
        Engine::Prefs::Close();
    }

    std::vector<std::string> published;
    Game::BrowserRaceReport report{[this](const std::string& json) { published.push_back(json); }};
    TestSupport::TempFolder folder{"race-report"};
};

TEST_F(BrowserRaceReportTest, WithoutABalanceOrAStoreTheLineSaysSoAndGoesOutOnce) {
    Frames(3);
    EXPECT_EQ(published,
              (std::vector<std::string>{
                  R"({"gameState":0,"subState":0,"raceRank":0,"money":-1,"storedMoney":0})"}));
}

TEST_F(BrowserRaceReportTest, EachChangeGoesOutInTheFrameThatMadeIt) {
    {
        Engine::PreferenceStore seeded(folder / "prefs.json");
        seeded.SetInt(Game::MoneyController::MoneyKey, 300);
        seeded.Save();
    }
    Engine::Prefs::Open(folder / "prefs.json");
    auto& money = Make("Money").AddComponent<Game::MoneyController>();
    money.money = 250;
    GameData::GameState = GameData::StateRaceLive;
    GameData::GameSubState = GameData::SubStatePlayerGoal;
    GameData::RaceRank = 2;
    Frame();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0],
              R"({"gameState":100,"subState":50,"raceRank":2,"money":250,"storedMoney":300})");
    Frame();
    EXPECT_EQ(published.size(), 1u) << "nothing changed";
    GameData::RaceRank = 3;
    Frame();
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1],
              R"({"gameState":100,"subState":50,"raceRank":3,"money":250,"storedMoney":300})");
}

}  // namespace
