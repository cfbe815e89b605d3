#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/PreferenceStore.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

using namespace Engine;
using Game::GameData;

namespace {

class GameDataTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override { Prefs::Open(_file); }
    TestSupport::TempFolder _folder{"gamedata"};
    std::filesystem::path _file = _folder / "prefs.json";
};

TEST_F(GameDataTest, AFreshInstallationHasNoMoneyAndStageOne) {
    auto& money = Make("money").AddComponent<Game::MoneyController>();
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
    Prefs::Open(_file);
    auto& money = Make("money").AddComponent<Game::MoneyController>();
    EXPECT_EQ(money.UpdateMoney(0), 120);
    EXPECT_EQ(money.UpdateMoney(300), 420);
    EXPECT_EQ(PreferenceStore(_file).GetInt(Game::MoneyController::MoneyKey), 420)
        << "saved at once";

    auto& restarted = Make("again").AddComponent<Game::MoneyController>();
    Prefs::Open(_file);
    EXPECT_EQ(restarted.UpdateMoney(0), 420);
}

TEST_F(GameDataTest, TheBalanceSaturatesInsteadOfWrapping) {
    auto& money = Make("money").AddComponent<Game::MoneyController>();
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
    EXPECT_TRUE(log.Contains("the balance (400) could not be saved: cannot save preferences to " +
                             _file.string()));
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
    GameData::GameState = GameData::StateRaceLive;
    GameData::GameSubState = GameData::SubStateRacing;
    GameData::TangleStartState = {1, 2, 3, 4, 5};
    GameData::RaceRank = 3;
    GameData::isTangleClearForUi = true;
    GameData::isTangleClearForPlayer = true;
    Make("data").AddComponent<GameData>();
    EXPECT_EQ(GameData::GameState, 0);
    EXPECT_EQ(GameData::GameSubState, 0);
    EXPECT_EQ(GameData::TangleStartState, (std::array<int, 5>{}));
    EXPECT_EQ(GameData::RaceRank, 3);
    EXPECT_TRUE(GameData::isTangleClearForUi);
    EXPECT_TRUE(GameData::isTangleClearForPlayer);
    GameData::RaceRank = 0;
    GameData::isTangleClearForUi = GameData::isTangleClearForPlayer = false;
}

}  // namespace
