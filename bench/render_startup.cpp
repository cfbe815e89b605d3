// Whole-process time of the windowed game from start to its first shown frame: the binary
// runs the showcase scene for one frame and exits, so the figure includes the exit (an
// upper bound). Under an X display when one is set, else SDL's off-screen driver.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string binary = TR_GAME_BINARY;
    TestSupport::TempFolder folder("tr-bench-startup");
    const std::string prefs = (folder / "prefs.json").string();
    std::vector<std::string> args = {binary,    "--scene", "scenes/showcase.json", "--frames", "1",
                                     "--prefs", prefs};
    if (*TR_GAME_RUNNER) args.insert(args.begin(), TR_GAME_RUNNER);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game binary");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
