// The race in a window at 720 x 1280 on the software GL driver, with no frame pacing: each
// frame is timed from its start until the GPU has finished it, and the process's processor
// time over all threads (the driver renders on its own threads) is taken over the same frames.
// The race is played to the running phase first; every 60 frames the runners are put back
// (untimed) before they reach the first boards, as in bench_race's steady frame.
//
//   bench_race_window [--frames N] [--samples N] [--music] [--whole-race] [--screenshot FILE]
//
// --samples: the anti-aliasing wanted (samples per pixel, 1 for none; default the renderer's).
// --music: sound on the default OpenAL device (ALSOFT_DRIVERS=null gives one without a sound
// card), so the race's music streams as it plays; otherwise on the null output.
// --screenshot: the window of one more frame after the timed ones, as a PNG file, to see
// what was timed.
// Prints milliseconds per frame (median, quartiles, max), processor milliseconds per frame
// over all threads and on the frame's own thread (the driver's vertex work and the swap's
// copy run there, in series with the rest), the renderer's own figures and the
// anti-aliasing it drew with. --whole-race plays a whole
// race instead (as bench_race's WholeRace does headless) and prints the heap allocations of
// its worst frame after the first, and which frame that was. Needs a display (DISPLAY, e.g.
// under xvfb-run with SDL_VIDEODRIVER=x11) or SDL's off-screen driver, which is used when DISPLAY
// is unset.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/ImageFile.h"
#include "engine/backends/gles3/Gles3RenderBackend.h"
#include "engine/backends/openal/OpenAlAudio.h"
#include "engine/render/Renderer.h"
#include "support/BenchGame.h"
#include "support/WholeRace.h"

namespace {

using TestSupport::RaceDriver;

// RUSAGE_SELF: every thread of the process; RUSAGE_THREAD: the caller's.
double ProcessorSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double At(std::vector<double> v, double fraction) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(fraction * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 300;
    int samples = 0;
    bool music = false;
    bool wholeRace = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--samples" && i + 1 < argc) {
            samples = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (arg == "--music") {
            music = true;
        } else if (arg == "--whole-race") {
            wholeRace = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--samples N] [--music] [--whole-race] "
                         "[--screenshot FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    if (frames < 10) {
        std::fprintf(stderr, "--frames: at least 10\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);

    std::unique_ptr<BenchSupport::BenchGame> game;
    try {
        game = std::make_unique<BenchSupport::BenchGame>(
            false, music ? Engine::CreateOpenAlOutput() : nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no window: %s\n", e.what());
        return 1;
    }
    auto* gpu = dynamic_cast<Engine::Gles3RenderBackend*>(&game->shell->GetRenderer().Backend());
    if (!gpu) {
        std::fprintf(stderr, "the window does not draw with GLES 3\n");
        return 1;
    }
    if (samples > 0) game->shell->GetRenderer().SetAntiAliasing(samples);
    if (wholeRace) {
        HeapCounter::SetCounting(true);
        const bool ok = BenchSupport::PlayWholeRace(*game);
        HeapCounter::SetCounting(false);
        if (!ok) {
            std::fprintf(stderr, "the driver could not play the race to the second start\n");
            return 1;
        }
        std::printf("worst_frame_allocs=%llu worst_frame=%llu simulated_s=%.1f\n",
                    static_cast<unsigned long long>(game->WorstFrameAllocations()),
                    static_cast<unsigned long long>(game->WorstFrame()), RaceDriver::Now());
        return 0;
    }
    using Game::GameData;
    if (!game->driver.RunUntil([] { return GameData::GameSubState == GameData::SubStateRacing; },
                               20)) {
        std::fprintf(stderr, "the race did not start\n");
        return 1;
    }
    for (int i = 0; i < 10; ++i) game->Frame();  // uploads, shader variants
    gpu->WaitForGpu();

    std::vector<double> wall;
    double processor = 0.0, ownThread = 0.0;
    for (long f = 0; f < frames; ++f) {
        if (RaceDriver::Position(RaceDriver::Player).z > 30.0f) {
            for (int no = 0; no < RaceDriver::RunnerCount; ++no) {
                Engine::Transform& t = RaceDriver::RunnerObject(no).GetTransform();
                t.SetPosition({t.Position().x, 0.0f, 0.0f});
            }
            game->Frame();
            gpu->WaitForGpu();
        }
        const double cpuBefore = ProcessorSeconds(), ownBefore = ProcessorSeconds(RUSAGE_THREAD);
        const auto start = std::chrono::steady_clock::now();
        game->Frame();
        gpu->WaitForGpu();
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        processor += ProcessorSeconds() - cpuBefore;
        ownThread += ProcessorSeconds(RUSAGE_THREAD) - ownBefore;
    }
    const auto& last = game->shell->GetRenderer().LastFrame();
    std::printf("frames=%ld device=\"%s\"\n", frames, gpu->DeviceName().c_str());
    std::printf(
        "wall_ms_p50=%.3f wall_ms_p25=%.3f wall_ms_p75=%.3f wall_ms_p99=%.3f "
        "wall_ms_max=%.3f\n",
        At(wall, 0.5), At(wall, 0.25), At(wall, 0.75), At(wall, 0.99), At(wall, 1.0));
    std::printf("audio=%s\n", std::string(game->modules->audio.Output().Name()).c_str());
    const double perFrame = 1e3 / static_cast<double>(frames);
    std::printf("cpu_ms_per_frame=%.3f frame_thread_cpu_ms=%.3f\n", processor * perFrame,
                ownThread * perFrame);
    std::printf("drawn_items=%d culled=%d ui_quads=%d draw_calls=%d triangles=%lld\n", last.drawn,
                last.culled, last.uiQuads, last.drawCalls, static_cast<long long>(last.triangles));
    const Engine::AntiAliasing aa = gpu->AntiAliasingInUse();
    std::printf("samples=%d max_samples=%d\n", aa.samples, aa.maxSamples);
    if (!screenshot.empty()) {
        game->shell->GetRenderer().RequestCapture();
        game->Frame();
        const std::optional<Engine::Image> shot = game->shell->GetRenderer().TakeCapture();
        if (!shot) {
            std::fprintf(stderr, "the window gave no pixels for --screenshot\n");
            return 1;
        }
        try {
            Engine::SavePng(*shot, screenshot);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
