// Cost of the UI toolkit per frame: the layout pass of an unchanged UI, building the draw list,
// routing a tap through many graphics, relaying out a changing label, and a whole headless
// frame of the UI sample scene. Each reports the heap allocations it makes per iteration.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include "support/CountAllocations.h"

using namespace Engine;

namespace {

// Times single stages of the UI on a generated screen, and whole frames of a loaded scene. Hud
// builds the objects and runs one frame, so the benchmarks start from a screen that has been
// through a full frame. Each benchmark reads the allocation count just before its timed loop and
// passes it here right after, so set-up is not counted; anything that allocates between those two
// points is charged to the iterations.
void CountAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_iter"] =
        static_cast<double>(BenchSupport::AllocationCount() - before) /
        static_cast<double>(state.iterations());
}

// A HUD-sized screen: rows of panels, each with an image, a label and a button.
struct Hud {
    // Members are built in this order and destroyed in reverse: the world must exist before the
    // loop that refers to it, and outlives everything else here.
    World world;
    FrameLoop loop{world};
    InputSystem input;
    UiSystem ui;
    Canvas* canvas = nullptr;
    std::vector<TextLabel*> labels;

    explicit Hud(int rows) {
        RegisterEngineTypes();
        loop.AddSystem(input);
        loop.AddSystem(ui);
        SceneObject& root = world.CreateObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
        for (int i = 0; i < rows; ++i) {
            SceneObject& row = world.CreateObject("Row", &root);
            auto& r = row.AddComponent<UiRect>();
            // Anchored along the parent's top edge and 40 units narrower than it: on a canvas 720
            // wide a row spans x = 20 to 700.
            r.SetAnchors({0, 1}, {1, 1});
            r.SetPivot({0.5f, 1});
            r.SetSizeDelta({-40, 50});
            // Rows are 50 high and 60 apart. On a canvas 1280 high, row 19 ends 1,210 below the
            // top, so 20 rows fit, while most of 100 rows lie below the screen.
            r.SetAnchoredPosition({0, -20.0f - 60.0f * static_cast<float>(i)});
            row.AddComponent<UiImage>().cornerRadius = 12;
            SceneObject& text = world.CreateObject("Label", &row);
            auto& tr = text.AddComponent<UiRect>();
            // The label takes the left 70% of the row, 476 of 680 units, and so ends before the
            // button, which starts at 560.
            tr.SetAnchors({0, 0}, {0.7f, 1});
            tr.SetSizeDelta({0, 0});
            auto& label = text.AddComponent<TextLabel>();
            label.SetText("Runner " + std::to_string(i) + " <color=yellow>1234</color>");
            label.SetFontSize(28);
            labels.push_back(&label);
            SceneObject& button = world.CreateObject("Button", &row);
            auto& br = button.AddComponent<UiRect>();
            br.SetAnchors({1, 0.5f}, {1, 0.5f});
            br.SetPivot({1, 0.5f});
            br.SetSizeDelta({120, 40});
            button.AddComponent<UiImage>();
            button.AddComponent<Button>();
        }
        loop.RunFrame(1.0f / 30.0f);
    }
    ~Hud() {
        // The loop is declared before the two systems and so outlives them; they are taken out
        // before they are destroyed.
        loop.RemoveSystem(ui);
        loop.RemoveSystem(input);
    }
};

void BM_UiLayoutOfAnUnchangedScreen(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    // One untimed pass first, so that the loop measures only passes over a screen where nothing
    // has changed.
    hud.ui.AfterLateUpdate();
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) hud.ui.AfterLateUpdate();
    CountAllocations(state, before);
    // Three per row: the row, its label and its button. The canvas is left out, so 20 rows report
    // 60.
    state.counters["rects"] = static_cast<double>(state.range(0) * 3);
}
BENCHMARK(BM_UiLayoutOfAnUnchangedScreen)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    UiBatch batch;
    // An untimed draw first, so that storage the batch needs on first use is not counted.
    hud.canvas->DrawUi(batch);
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) {
        // Each iteration builds the list from nothing, so the quad count reported at the end is
        // that of one draw.
        batch.Clear();
        hud.canvas->DrawUi(batch);
        benchmark::DoNotOptimize(batch.QuadCount());
    }
    CountAllocations(state, before);
    state.counters["quads"] = static_cast<double>(batch.QuadCount());
}
BENCHMARK(BM_UiDrawList)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_UiTapRouting(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    // The middle of the last row's button: x is 60 left of the row's right edge at 700, y is 25
    // below the row's top. For 20 rows, y = 1280 - 20 - 1140 - 25 = 95.
    const glm::vec2 lastButton{640, 1280 - 20 - 60 * (state.range(0) - 1) - 25.0f};
    hud.ui.PointerDown(lastButton);
    hud.ui.PointerUp(lastButton);
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) {
        hud.ui.PointerDown(lastButton);
        hud.ui.PointerUp(lastButton);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_UiTapRouting)->Arg(20)->Unit(benchmark::kMicrosecond);

// A money counter: a new number every frame.
void BM_UiLabelRelayout(benchmark::State& state) {
    Hud hud(1);
    TextLabel& label = *hud.labels[0];
    int money = 1000;
    std::string text;
    // Keeps the benchmark's own string from allocating inside the loop: "Money " and up to ten
    // digits need 16 characters. Assigning and then appending reuses this storage.
    text.reserve(32);
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) {
        text = "Money ";
        text += std::to_string(++money);
        label.SetText(text);
        // No frame runs here, so the layout is asked for directly. The number changes each time,
        // so a layout of the previous text cannot serve.
        benchmark::DoNotOptimize(label.Layout().quads.size());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_UiLabelRelayout)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the sample scene, the pointer held still.
void BM_UiSampleSceneFrame(benchmark::State& state) {
    RegisterEngineTypes();
    Content::SetRoot(TR_CONTENT_DIR);
    World world;
    FrameLoop loop(world);
    InputSystem input;
    UiSystem ui;
    loop.AddSystem(input);
    loop.AddSystem(ui);
    SceneLoader::Load(world, Content::PathOf("scenes/ui_sample.json"));
    for (int i = 0; i < 5; ++i) loop.RunFrame(1.0f / 30.0f);
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) loop.RunFrame(1.0f / 30.0f);
    CountAllocations(state, before);
    // Both systems are destroyed before the loop at the end of this function, so they are removed
    // first, as in Hud.
    loop.RemoveSystem(ui);
    loop.RemoveSystem(input);
}
BENCHMARK(BM_UiSampleSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
