// Races played back to back by the bot, headless, under the sanitizers of the build: every
// balance change is a payout the player's rank earned, and after the last race the world
// holds as much as after the first (objects, components, frame tasks, tweens, delayed
// calls, playing sources) and the process's memory has not grown beyond noise.
//
// TR_SOAK_RACES sets the number of races after the first (default 12); tools/soak plays 200
// and prints the figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "end-to-end/BotRace.h"
#include "engine/motion/TweenSystem.h"
#include "src/game/MoneyController.h"

namespace {

using TestSupport::Census;
using TestSupport::Memory;

class Soak : public TestSupport::BotRaceFixture {};

TEST_F(Soak, RacesBackToBackLeaveTheWorldAndTheMemoryAsAfterTheFirst) {
    const int races = TestSupport::RunLength("TR_SOAK_RACES", 12);
    SetBotPlaying(true);
    // A race takes about 45 s of game time; a bot that gets stuck fails it.
    const auto armed = [&](int n) {
        return PlayUntil([&] { return watch.Armed() >= n; }, 120.0 * n);
    };
    ASSERT_TRUE(armed(2)) << "the first race did not end; state " << watch.State();
    const Census first = Census::Of(world, modules->tweens);
    const Memory before = Memory::Now();
    const auto started = std::chrono::steady_clock::now();

    ASSERT_TRUE(armed(races + 2)) << "race " << watch.Confirmed() + 1 << " did not end; state "
                                  << watch.State();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Census last = Census::Of(world, modules->tweens);
    const Memory after = Memory::Now();

    EXPECT_EQ(last, first) << "after race 1: " << first.Text() << "\nafter race " << races + 1
                           << ": " << last.Text();
    for (const auto& fault : watch.Faults()) ADD_FAILURE() << fault;
    EXPECT_EQ(Engine::Prefs::GetInt(Game::MoneyController::MoneyKey), watch.Expected());
    EXPECT_EQ(Engine::PreferenceStore(PrefsFile()).GetInt(Game::MoneyController::MoneyKey),
              watch.Expected())
        << "the file holds the balance";
    EXPECT_EQ(Complaints(), "");

    // Noise: a steady race allocates nothing, a race's own bookkeeping comes and goes (a
    // few hundred bytes of container capacity over any number of races). The sanitizer keeps
    // freed blocks resident in its quarantine, about 100 KiB a race here.
    const long long heapGrowth =
        static_cast<long long>(after.heap) - static_cast<long long>(before.heap);
    const long long residentGrowth =
        static_cast<long long>(after.resident) - static_cast<long long>(before.resident);
    EXPECT_LT(heapGrowth, 64 * 1024) << "heap bytes in use grew over " << races << " races";
    const long long residentNoise =
        8ll * 1024 * 1024 + (TestSupport::SanitizerKeepsFreedBlocks ? races * 256ll * 1024 : 0);
    EXPECT_LT(residentGrowth, residentNoise) << "resident memory grew over " << races << " races";

    std::printf(
        "soak: %d races after the first in %.2f s of wall time: %.2f races per second "
        "(bot delay %.2f s)\n"
        "soak: after race 1:  %s\nsoak: after race %d: %s\n"
        "soak: heap in use %zu -> %zu bytes, resident %zu -> %zu KiB; balance %d\n",
        races, seconds, races / seconds, bot.TapDelay(), first.Text().c_str(), races + 1,
        last.Text().c_str(), before.heap, after.heap, before.resident / 1024, after.resident / 1024,
        Engine::Prefs::GetInt(Game::MoneyController::MoneyKey));
}

}  // namespace
