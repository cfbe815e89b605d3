// One launch of the game for benchmarks: world, loop, shell (headless, or a window on the
// software GL driver), every module and the race scene, with the same seed and device facts
// each time, a private preference store and the tests' race driver.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "end-to-end/RaceDriver.h"
#include "engine/EngineTypes.h"
#include "engine/backends/Shell.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Random.h"
#include "engine/platform/DeviceInfo.h"
#include "src/GameState.h"
#include "src/GameTypes.h"
#include "src/HeapCounter.h"
#include "support/GameModules.h"
#include "support/TempFolder.h"

namespace BenchSupport {

class BenchGame {
public:
    // Throws std::runtime_error when a window is asked for and cannot be opened. `audio`: the
    // sound output, the null one when none is given.
    explicit BenchGame(bool headless = true, std::unique_ptr<Engine::AudioOutput> audio = nullptr) {
        Engine::RegisterEngineTypes();
        ::Game::RegisterGameTypes();
        ::Game::ResetGameState();  // each benchmark plays from a launch
        Engine::Random::Seed(13);
        Engine::Content::SetRoot(TR_CONTENT_DIR);
        Engine::DeviceInfo::OverrideProcessorFrequencyMHz(2500);
        Engine::DeviceInfo::OverrideGraphicsDeviceName("Mali-G76");
        Engine::Prefs::Open(_prefs / "prefs.json");
        world.RunBeforeFirstSceneLoad();
        shell = Engine::Shell::Create({.headless = headless, .size = {720, 1280}, .title = "bench"},
                                      loop);
        modules.emplace(world, loop, std::move(audio));
        Engine::SceneLoader::Load(world, Engine::Content::PathOf("scenes/main.json"));
    }
    ~BenchGame() {
        modules.reset();
        shell.reset();
        Engine::Prefs::Close();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // One frame; counts its heap allocations when the program counts them
    // (support/CountAllocations.h).
    void Frame() {
        const std::uint64_t before = HeapCounter::Count();
        loop.RunFrame(loop.HeadlessStep());
        const std::uint64_t made = HeapCounter::Count() - before;
        if (++_frames > 1 && made > _worst) {
            _worst = made;
            _worstFrame = _frames;
        }
    }
    // The most allocations of one frame after the first, and which frame (from 1) made them.
    std::uint64_t WorstFrameAllocations() const { return _worst; }
    std::uint64_t WorstFrame() const { return _worstFrame; }

    Engine::World world;
    Engine::FrameLoop loop{world};
    std::unique_ptr<Engine::Shell> shell;
    std::optional<TestSupport::GameModules> modules;
    TestSupport::RaceDriver driver{[this] { Frame(); }};

private:
    TestSupport::TempFolder _prefs{"bench-race"};
    std::uint64_t _frames = 0;
    std::uint64_t _worst = 0;
    std::uint64_t _worstFrame = 0;
};

}  // namespace BenchSupport
