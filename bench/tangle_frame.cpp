// A steady frame of the standalone puzzle scene with the board shown and a press in every
// frame: the screen ray cast, the tap handler and the drawing of the ropes, inside a whole
// headless frame (input, physics, tweens, UI, the renderer with a backend that draws
// nothing). Reports heap allocations per frame (the goal is 0); the time is per frame.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/EngineModules.h"
#include "engine/EngineTypes.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/GameTypes.h"
#include "src/tangle/RopeGameController.h"
#include "support/CountAllocations.h"

using namespace Engine;

namespace {

constexpr float Step = 1.0f / 30.0f;

struct PuzzleScene {
    Display display{{720, 1280}};
    World world;
    FrameLoop loop{world};
    InputSystem input;
    std::optional<EngineModules> modules;
    Renderer renderer{std::make_unique<NullRenderBackend>()};
    Game::RopeGameController* game = nullptr;

    PuzzleScene() {
        RegisterEngineTypes();
        Game::RegisterGameTypes();
        Content::SetRoot(TR_CONTENT_DIR);
        // The game's order: input first, the engine's modules, the renderer last.
        loop.AddSystem(input);
        modules.emplace(world, loop, CreateNullAudioOutput());
        loop.AddSystem(renderer);
        Scene& scene = SceneLoader::Load(world, Content::PathOf("scenes/puzzle.json"));
        game = scene.Find("TangleBoard")->GetComponent<Game::RopeGameController>();
        for (int i = 0; i < 60; ++i) loop.RunFrame(Step);  // slid in, enabled
    }
    ~PuzzleScene() {
        loop.RemoveSystem(renderer);
        modules.reset();
        loop.RemoveSystem(input);
    }
    glm::vec2 ScreenPointOf(const char* path) {
        const SceneObject* o = world.ActiveScene().Find(std::string("TangleBoard/") + path);
        const glm::vec3 s = game->PlayerCamera()->WorldToScreenPoint(o->GetTransform().Position());
        return {s.x, s.y};
    }
    // A fresh press in the next frame, whatever the last one was.
    static void Press(glm::vec2 at) {
        Input::Reset();
        Input::Queue({PointerEvent::Kind::Press, at});
    }
};

void Report(benchmark::State& state, std::size_t allocationsBefore) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::AllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
}

// The same frame without a press: what the tap adds to it.
void BM_PuzzleFrameNoTap(benchmark::State& state) {
    PuzzleScene scene;
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) scene.loop.RunFrame(Step);
    Report(state, before);
}
BENCHMARK(BM_PuzzleFrameNoTap)->Unit(benchmark::kMicrosecond);

// A press on a slot with nothing selected every frame: cast, handled, ignored.
void BM_PuzzleFrameTapOnASlot(benchmark::State& state) {
    PuzzleScene scene;
    const glm::vec2 slot = scene.ScreenPointOf("Face/Puzzle/Row/Cube2");
    for (int i = 0; i < 30; ++i) {  // warm-up
        PuzzleScene::Press(slot);
        scene.loop.RunFrame(Step);
    }
    const std::size_t before = BenchSupport::AllocationCount();
    for (auto _ : state) {
        PuzzleScene::Press(slot);
        scene.loop.RunFrame(Step);
    }
    Report(state, before);
}
BENCHMARK(BM_PuzzleFrameTapOnASlot)->Unit(benchmark::kMicrosecond);

// Playing: every frame presses where a player would next, so that pieces are lifted, carried
// back and forth between the outer slots, solve the board (sound, lock) and move again.
void BM_PuzzleFramePlaying(benchmark::State& state) {
    PuzzleScene scene;
    const glm::vec2 piece = scene.ScreenPointOf("Face/Puzzle/Row/Button2");
    const glm::vec2 left = scene.ScreenPointOf("Face/Puzzle/Row/Cube1");
    const glm::vec2 right = scene.ScreenPointOf("Face/Puzzle/Row/Cube3");
    const SceneObject& blue =
        *scene.world.ActiveScene().Find("TangleBoard/Face/Puzzle/Row/Button2");
    int carries = 0;
    auto frame = [&] {
        glm::vec2 at = piece;
        if (scene.game->IsSelected()) {
            at = carries % 2 ? left : right;
        } else {
            // The piece is tapped where it stands now.
            const glm::vec3 s =
                scene.game->PlayerCamera()->WorldToScreenPoint(blue.GetTransform().Position());
            at = {s.x, s.y};
        }
        const bool carryTap = scene.game->IsSelected() && !scene.game->IsMoveWaiting();
        PuzzleScene::Press(at);
        scene.loop.RunFrame(Step);
        if (carryTap && scene.game->IsMoveWaiting()) ++carries;
    };
    for (int i = 0; i < 600; ++i) frame();  // warm-up: several carries and solves
    const std::size_t before = BenchSupport::AllocationCount();
    const int carriesBefore = carries;
    for (auto _ : state) frame();
    Report(state, before);
    state.counters["carries"] = carries - carriesBefore;
}
BENCHMARK(BM_PuzzleFramePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
