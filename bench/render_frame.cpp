// Drawing cost: 2,000 lit primitives at 720 x 1280 through the GLES 3 backend (Mesa's
// software renderer here), timed per frame until the GPU is done; and the renderer's own
// per-frame work (culling, sorting, batching) with a backend that draws nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/backends/Shell.h"
#include "engine/backends/gles3/Gles3RenderBackend.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using namespace Engine;

// Times frames in two ways on the same field of objects. One goes through a real window and the
// GLES 3 backend and waits for the GPU inside the timed span; the other calls the renderer
// directly on a backend that draws nothing. Both build the field and render at least once before
// timing starts, so that first-use work stays out of the figures.
constexpr int Primitives = 2000;
constexpr int Frames = 300;

// A camera looking down a field of primitives, nearly all in its view: boxes, spheres,
// capsules and cylinders in turn (kind < 0), or all of one kind.
void BuildField(World& world, int kind = -1) {
    SceneObject& cam = world.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 14, -16});
    cam.GetTransform().SetEulerAngles({35, 0, 0});
    cam.AddComponent<Camera>().farClipPlane = 200.0f;
    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule, PrimitiveType::Cylinder};
    for (int i = 0; i < Primitives; ++i) {
        SceneObject& o = world.CreateObject("Item");
        const int col = i % 40, row = i / 40;
        // Forty columns centred on x = 0: column 0 lies at -19.5 * 0.55 = -10.725 and column 39 at
        // +10.725. 2,000 items fill rows 0 to 49, so z runs from 0 to 34.3.
        o.GetTransform().SetPosition({(col - 19.5f) * 0.55f, 0.0f, row * 0.7f});
        o.GetTransform().SetLocalScale(glm::vec3(0.45f));
        o.GetTransform().SetEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        // The cycles of 7, 5, 3 and 2 share no factor, so a material repeats only after 210 items.
        // In the mixed field boxes and capsules (even i) are flat, spheres and cylinders smooth.
        Material m{Color(0.3f + (i % 7) * 0.1f, 0.4f + (i % 5) * 0.1f, 0.9f - (i % 3) * 0.2f),
                   i % 2 ? Shading::Smooth : Shading::Flat, true};
        o.AddComponent<MeshRenderer>(kind < 0 ? kinds[i % 4] : static_cast<PrimitiveType>(kind), m);
    }
}

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values, index 150 of 300; the vector must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_DrawLitPrimitivesSoftwareGpu(benchmark::State& state) {
    // Must come before the shell is created, because SDL reads the variable when its video starts.
    // The final 0 keeps a driver the user has already chosen.
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World world;
    FrameLoop loop(world);
    std::unique_ptr<Shell> shell;
    try {
        shell = Shell::Create({.headless = false, .size = {720, 1280}, .title = "bench"}, loop);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The drawing cost depends on the pixel count, so a window of another size would give figures
    // that cannot be compared.
    if (Display::Current()->WindowSize() != glm::ivec2(720, 1280)) {
        state.SkipWithError("the window could not have 720 x 1280 pixels");
        return;
    }
    auto& gpu = dynamic_cast<Gles3RenderBackend&>(shell->GetRenderer().Backend());
    BuildField(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) loop.RunFrame(1.0f / 30.0f);  // uploads, shader variants
    // Drains the warm-up work, which would otherwise be charged to the first timed frame.
    gpu.WaitForGpu();

    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        loop.RunFrame(1.0f / 30.0f);
        // GL calls can return before the drawing is done, so the wait has to come before the clock
        // is read.
        gpu.WaitForGpu();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Manual time is given in seconds, while the samples kept for the median are in
        // milliseconds.
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000.0);
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["drawn"] = shell->GetRenderer().LastFrame().drawn;
    state.counters["culled"] = shell->GetRenderer().LastFrame().culled;
}
BENCHMARK(BM_DrawLitPrimitivesSoftwareGpu)
    ->ArgName("kind")  // -1 mixed, 0 boxes, 1 spheres
    ->Arg(-1)
    ->Arg(static_cast<int>(PrimitiveType::Box))
    ->Arg(static_cast<int>(PrimitiveType::Sphere))
    ->Iterations(Frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BuildFrameWithoutGpu(benchmark::State& state) {
    World world;
    FrameLoop loop(world);
    Display display({720, 1280});
    Renderer renderer(std::make_unique<NullRenderBackend>(true));
    BuildField(world);
    // The first call is left untimed. Calling Present rather than running the loop keeps other
    // per-frame work out of the figure.
    renderer.Present();
    for (auto _ : state) renderer.Present();
    state.counters["drawn"] = renderer.LastFrame().drawn;
}
BENCHMARK(BM_BuildFrameWithoutGpu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
