// Cost of the paged view's frame pass: a horizontal view of 100 panels, each with ten
// graphics, and four transition effects (a scale, a turn and two colour effects), while it
// snaps towards a far panel and while it stands still. Each reports the heap allocations it
// makes per pass; a whole headless frame of the same view is measured for comparison.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "src/GameTypes.h"
#include "src/ui/scrollsnap/PanorellCustom.h"

#include "support/CountAllocations.h"

using namespace Engine;
using Fwk::Core::PanorellCustom;
using Fwk::Core::TransitionEffectCustom;

namespace {

void CountAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_iter"] =
        static_cast<double>(BenchSupport::AllocationCount() - before) /
        static_cast<double>(state.iterations());
}

// The view with its frame pass callable on its own.
class MeasuredView : public PanorellCustom {
public:
    void Pass() { Update(); }
};

struct Gallery {
    World world;
    FrameLoop loop{world};
    InputSystem input;
    UiSystem ui;
    MeasuredView* view = nullptr;

    explicit Gallery(int panels) {
        RegisterEngineTypes();
        Game::RegisterGameTypes();
        loop.AddSystem(input);
        loop.AddSystem(ui);
        SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& viewObject = world.CreateObject("View", &canvas);
        viewObject.AddComponent<UiRect>().SetSizeDelta({720, 600});
        viewObject.AddComponent<UiImage>();
        auto& scroll = viewObject.AddComponent<ScrollRect>();
        SceneObject& content = world.CreateObject("Content", &viewObject);
        scroll.content = &content.AddComponent<UiRect>();
        for (int i = 0; i < panels; ++i) {
            SceneObject& panel = world.CreateObject("Panel" + std::to_string(i), &content);
            panel.AddComponent<UiRect>();
            panel.AddComponent<UiImage>();
            for (int g = 0; g < 9; ++g) {
                SceneObject& part = world.CreateObject("Part", &panel);
                part.AddComponent<UiRect>().SetSizeDelta({40, 40});
                part.AddComponent<UiImage>();
            }
        }
        view = &viewObject.AddComponent<MeasuredView>();
        view->sizeControl = PanorellCustom::SizeControl::Manual;
        view->size = {440, 600};
        view->automaticLayoutSpacing = 0.05f;
        const float step = 462.0f;
        const auto effect = [](const char* label, AnimationCurve curve) {
            return TransitionEffectCustom(label, 0, 1, -462, 462, std::move(curve), nullptr);
        };
        view->transitionEffects = {
            effect("localScale.x", AnimationCurve({{-step, 0.84f}, {0, 1}, {step, 0.84f}})),
            effect("localRotation.z", AnimationCurve({{-step, 7}, {0, 0}, {step, -7}})),
            effect("color.a", AnimationCurve({{-step, 0.55f}, {0, 1}, {step, 0.55f}})),
            effect("color.r", AnimationCurve({{-step, 0.6f}, {0, 1}, {step, 0.6f}})),
        };
        loop.RunFrame(1.0f / 30.0f);  // set-up, and a frame time for the passes
    }
    ~Gallery() {
        loop.RemoveSystem(ui);
        loop.RemoveSystem(input);
    }
};

void BM_ScrollSnapPassStill(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) g.view->Pass();
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) g.view->Pass();
    CountAllocations(state, before);
}
BENCHMARK(BM_ScrollSnapPassStill)->Arg(100)->Unit(benchmark::kMicrosecond);

// Snapping all the way across, back and forth: a new target every 15 steps keeps it well away from
// its goal (a hundred units or more), so every step moves the content.
template <class Step>
void Snapping(benchmark::State& state, Gallery& g, Step step) {
    const int last = static_cast<int>(state.range(0)) - 1;
    int steps = 0;
    bool forth = true;
    g.view->GoToPanel(last, false);
    step();
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) {
        if (++steps % 15 == 0) {
            forth = !forth;
            g.view->GoToPanel(forth ? last : 0, false);
        }
        step();
    }
    CountAllocations(state, before);
    state.counters["moving"] = glm::length(g.view->Velocity()) > 0.0f ? 1 : 0;
}

void BM_ScrollSnapPassSnapping(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    Snapping(state, g, [&] { g.view->Pass(); });
}
BENCHMARK(BM_ScrollSnapPassSnapping)->Arg(100)->Unit(benchmark::kMicrosecond);

// The whole headless frame while snapping: pointer routing, the pass, scroll rect, layout.
void BM_ScrollSnapWholeFrameSnapping(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)));
    Snapping(state, g, [&] { g.loop.RunFrame(1.0f / 30.0f); });
}
BENCHMARK(BM_ScrollSnapWholeFrameSnapping)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
