// Two copies of the game on one preference file, as a player might start them: the second
// says so in one line and exits 1 before touching anything, and the first goes on saving
// every payout it confirms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "end-to-end/SavedBalance.h"
#include "engine/io/PreferenceStore.h"
#include "src/game/MoneyController.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::LastSavedBalance;
using TestSupport::ReadBytes;

TEST(SecondCopy, IsRefusedAndTheFirstLosesNoConfirmedPayout) {
    TestSupport::TempFolder folder("second-copy");
    const std::filesystem::path prefs = folder / "prefs.json", first = folder / "first.jsonl",
                                second = folder / "second.jsonl";
    // The first copy plays quickly (the bot without a delay) and for as long as it is let.
    TestSupport::GameProcess game({"--headless", "--frames", "100000000", "--autoplay",
                                   "--autoplay-delay", "0", "--seed", "1", "--prefs",
                                   prefs.string(), "--trace", first.string()});
    // Until its balance has moved by `after`: a race takes about 40 s of game time, a
    // second or two here, longer emulated.
    const auto savedPast = [&](long long after) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end && !game.Ended()) {
            if (LastSavedBalance(ReadBytes(first)) > after) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    ASSERT_TRUE(savedPast(0)) << "the first copy saved no payout";
    const long long before = LastSavedBalance(ReadBytes(first));

    // The second would play as long again, paying into the same file.
    const TestSupport::GameRun r = TestSupport::RunGame(
        "--headless --frames 3000 --autoplay --autoplay-delay 0 --seed 2 "
        "--prefs " +
        prefs.string() + " --trace " + second.string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find(prefs.string() + " is in use by another process"), std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(second)) << "the second copy opened its trace";

    ASSERT_TRUE(savedPast(before)) << "the first copy stopped saving";
    game.Kill();
    const long long confirmed = LastSavedBalance(ReadBytes(first));
    EXPECT_GE(Engine::PreferenceStore(prefs).GetInt(Game::MoneyController::MoneyKey), confirmed)
        << "a confirmed payout was lost";
}

}  // namespace
