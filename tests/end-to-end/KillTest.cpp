// The balance under SIGKILL, on the real binary: the game plays with the bot (no delay, so
// payouts come quickly) on one preference file, and is killed again and again: at a random
// moment, the moment its trace reports a payout (its save under way), or the moment it
// reports the save done. After every kill the file must read as the store writes it, and its
// balance must never fall below a payout that was confirmed: one on disk when the last run
// started, or one the trace reported saved.
//
// TR_KILLS sets the number of kills (default 16); tools/kill-test makes a few hundred.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "end-to-end/SavedBalance.h"
#include "support/GameProcess.h"
#include "support/RunLength.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::LastSavedBalance;
using TestSupport::ReadBytes;

TEST(KillTest, TheBalanceFileAlwaysReadsAndNeverFallsBelowAConfirmedPayout) {
    const int kills = TestSupport::RunLength("TR_KILLS", 16);
    TestSupport::TempFolder folder("kill-test");
    const std::filesystem::path prefs = folder / "prefs.json", trace = folder / "trace.jsonl";
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> moment(20, 2500);  // milliseconds after the start
    long long confirmed = 0;
    int killedAtPayout = 0, endedBeforeTheKill = 0;

    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
        std::filesystem::remove(trace);
        // Far more frames than the kill waits for: a headless run needs a count.
        TestSupport::GameProcess game({"--headless", "--frames", "100000000", "--autoplay",
                                       "--autoplay-delay", "0", "--seed", std::to_string(i),
                                       "--prefs", prefs.string(), "--trace", trace.string()});
        const auto start = std::chrono::steady_clock::now();
        const auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
        // A random moment; the moment a payout is reported (its save under way); the moment
        // its save is reported done.
        const char* const awaited[] = {nullptr, "\"payout\"", "\"balance_saved\""};
        if (const char* event = awaited[i % 3]) {
            // A race takes about 40 s of game time: a second or two here, longer emulated.
            bool seen = false;
            while (!seen && elapsed() < std::chrono::seconds(60) && !game.Ended()) {
                std::this_thread::yield();
                seen = ReadBytes(trace).find(event) != std::string::npos;
            }
            killedAtPayout += seen ? 1 : 0;
        } else {
            const auto at = std::chrono::milliseconds(moment(random));
            while (elapsed() < at && !game.Ended())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        endedBeforeTheKill += game.Ended() ? 1 : 0;
        game.Kill();

        confirmed = std::max(confirmed, LastSavedBalance(ReadBytes(trace)));
        const std::string text = ReadBytes(prefs);
        if (text.empty()) {
            EXPECT_EQ(confirmed, 0) << "the file is gone after a payout";
            continue;
        }
        const auto store = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(store.is_object()) << "the file does not read: " << text;
        // Other keys (the first carry's hand) can be saved before the first payout.
        ASSERT_TRUE(!store.contains("Money") || store["Money"].is_number_integer()) << text;
        const long long money = store.value("Money", 0LL);
        EXPECT_GE(money, confirmed) << "the balance went back";
        confirmed = std::max(confirmed, money);  // what the next launch starts from
    }
    EXPECT_EQ(endedBeforeTheKill, 0) << "the game ended by itself";
    EXPECT_GT(confirmed, 0) << "no payout was ever made: the kills came too early";
    std::printf("kill test: %d kills survived (%d at a payout or its save), balance %lld\n", kills,
                killedAtPayout, confirmed);
}

}  // namespace
