// The race scene headless, as the game runs it (the headless shell and every module):
//
//   SteadyRaceFrame  one frame of the race under way: five runners running, the HUD with its
//                    gauge pins, the name labels; every 60 frames the runners are put back
//                    (untimed) before they reach the first boards. Reports heap allocations
//                    per frame (the goal is none).
//   WholeRace        from launch to the start of the second race: start-up, fade-in,
//                    countdown, five boards solved by taps, the result screen, its button and
//                    the fade; reports wall milliseconds per simulated minute and the heap
//                    allocations of its worst frame after the first, over every race played
//                    (the goal is none), and the same over the races after the first of the
//                    benchmark (what every race costs, without what a process meets once).
//
// Measure a Release build with TR_SANITIZE=OFF (see the README).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "support/BenchGame.h"
#include "support/CountAllocations.h"
#include "support/SteadyRace.h"
#include "support/WholeRace.h"

namespace {

using namespace Engine;
using TestSupport::RaceDriver;
using Game = BenchSupport::BenchGame;

void SteadyRaceFrame(benchmark::State& state) {
    Game game;
    if (!BenchSupport::StartRacing(game)) {
        state.SkipWithError("the race did not start");
        return;
    }
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (BenchSupport::RunnersNearBoards()) {
            state.PauseTiming();
            BenchSupport::PutRunnersBack(game);
            state.ResumeTiming();
        }
        const std::size_t before = BenchSupport::AllocationCount();
        game.Frame();
        allocations += BenchSupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(SteadyRaceFrame)->Unit(benchmark::kMicrosecond);

void WholeRace(benchmark::State& state) {
    std::unique_ptr<Game> game;
    // Of every race played: the first meets what a launch does once (fonts' first glyphs,
    // atlases), which later races in the same process find made.
    std::uint64_t worst = 0, worstFrame = 0, laterWorst = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();  // one world at a time
        game = std::make_unique<Game>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = BenchSupport::PlayWholeRace(*game);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("the driver could not play the race to the second start");
            return;
        }
        const double simulated = RaceDriver::Now();
        state.counters["simulated_s"] = simulated;
        state.counters["ms_per_simulated_min"] = wall * 1000.0 / (simulated / 60.0);
        state.counters["taps"] = game->driver.Taps();
        if (game->WorstFrameAllocations() >= worst) {
            worst = game->WorstFrameAllocations();
            worstFrame = game->WorstFrame();
        }
        if (!first) laterWorst = std::max(laterWorst, game->WorstFrameAllocations());
        first = false;
        state.counters["worst_frame_allocs"] = static_cast<double>(worst);
        state.counters["worst_frame"] = static_cast<double>(worstFrame);
        state.counters["later_races_worst_frame_allocs"] = static_cast<double>(laterWorst);
    }
}
BENCHMARK(WholeRace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
