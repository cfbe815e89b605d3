// A fixed number of steady race frames (as bench_race's SteadyRaceFrame plays them), for
// counting instructions under valgrind, where a timed benchmark would run a varying number:
//
//   bench_race_frames FRAMES
//     frames=2000 wall_us_per_frame=2.8
//
// The start-up and the way to the race are the same for every count, so the difference of
// two counts' totals is the cost of the frames in between (tools/bench-instructions).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "support/SteadyRace.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (frames < 0 || !end || *end) {
        std::fprintf(stderr, "usage: %s FRAMES\n", argv[0]);
        return 2;
    }
    try {
        BenchSupport::BenchGame game;
        if (!BenchSupport::StartRacing(game)) {
            std::fprintf(stderr, "the race did not start\n");
            return 1;
        }
        double seconds = 0.0;
        for (long i = 0; i < frames; ++i) {
            if (BenchSupport::RunnersNearBoards()) BenchSupport::PutRunnersBack(game);
            const auto start = std::chrono::steady_clock::now();
            game.Frame();
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        std::printf("frames=%ld wall_us_per_frame=%.3f\n", frames,
                    frames ? seconds * 1e6 / static_cast<double>(frames) : 0.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
