// Cost of the engine core's frame: behaviours' per-frame hooks, frame task resumption, and
// the whole headless process from start to the end of its first frame.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"
#include "support/TempFolder.h"

using namespace Engine;

extern char** environ;

namespace {

class Spinner : public Behaviour {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += Time::DeltaTime(); }
};

class Waiter : public Behaviour {
public:
    int resumed = 0;
    Task Loop() {
        for (;;) {
            co_await WaitFrame();
            ++resumed;
        }
    }
};

// One frame of 1,000 objects, each with a behaviour doing trivial work.
void BM_FrameOf1000Behaviours(benchmark::State& state) {
    World world;
    FrameLoop loop(world);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject(fmt::format("o{}", i)).AddComponent<Spinner>();
    loop.RunFrame(1.0f / 30.0f);  // first-frame hooks
    for (auto _ : state) loop.RunFrame(1.0f / 30.0f);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_FrameOf1000Behaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Resuming 10,000 frame tasks that each wait one frame.
void BM_Resume10000Tasks(benchmark::State& state) {
    World world;
    FrameLoop loop(world);
    Waiter& w = world.CreateObject("host").AddComponent<Waiter>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) w.StartTask(w.Loop());
    loop.RunFrame(1.0f / 30.0f);
    // Whole frames: the rest of a frame with one behaviour costs well under a microsecond.
    for (auto _ : state) loop.RunFrame(1.0f / 30.0f);
    state.counters["ns_per_task"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_Resume10000Tasks)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The headless game from process start to the end of its first frame.
void BM_HeadlessProcessFirstFrame(benchmark::State& state) {
    TestSupport::TempFolder folder("tr-bench-headless");
    const std::string prefsFile = (folder / "prefs.json").string();
    const char* prefs = prefsFile.c_str();
    std::vector<char*> argv = {const_cast<char*>(TR_GAME_BINARY),
                               const_cast<char*>("--headless"),
                               const_cast<char*>("--frames"),
                               const_cast<char*>("1"),
                               const_cast<char*>("--prefs"),
                               const_cast<char*>(prefs),
                               nullptr};
    if (*TR_GAME_RUNNER) argv.insert(argv.begin(), const_cast<char*>(TR_GAME_RUNNER));
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game binary");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game binary failed");
            return;
        }
    }
}
BENCHMARK(BM_HeadlessProcessFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
