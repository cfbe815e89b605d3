// The game's entry point: command line, backends, the scene, the loop.
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/Platform.h"
#include "engine/backends/Shell.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/Logging.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Random.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/UiSystem.h"
#include "src/GameTypes.h"
#include "src/RunStats.h"
#include "src/app/CommandLine.h"
#include "src/app/services/OutsideServices.h"
#include "src/tools/ContentCheck.h"
#include "src/tools/PlayTools.h"
#include "src/tools/SceneWatcher.h"

#ifdef __EMSCRIPTEN__
#include <fmt/format.h>

#include "engine/backends/web/WebPage.h"
#include "engine/core/Link.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#endif

namespace {

// The engine's modules, each plugged into its steps of the frame for as long as it lives.
class Modules {
public:
    Modules(Engine::World& world, Engine::FrameLoop& loop, bool headless)
        : _loop(loop),
          _audio(headless ? Engine::CreateNullAudioOutput()
                          : Engine::Platform::CreateDeviceAudioOutput()),
          _tweens(world),
          _animators(world) {
        for (Engine::FrameSystem* s : Systems()) _loop.AddSystem(*s);
    }
    ~Modules() {
        for (Engine::FrameSystem* s : Systems()) _loop.RemoveSystem(*s);
    }
    Modules(const Modules&) = delete;
    Modules& operator=(const Modules&) = delete;

    // A device was asked for and none opened: the game plays on the null output.
    bool Silent() { return _audio.Output().Name() == "null"; }

private:
    std::array<Engine::FrameSystem*, 5> Systems() {
        return {&_audio, &_physics, &_tweens, &_animators, &_ui};
    }

    Engine::FrameLoop& _loop;
    Engine::AudioSystem _audio;
    Engine::PhysicsSystem _physics;
    Engine::TweenSystem _tweens;
    Engine::AnimatorSystem _animators;
    Engine::UiSystem _ui;
};

#ifdef __EMSCRIPTEN__
// What the page's hook shows of the race, for the page and tools/test-web: the state codes,
// the arrivals, the balance shown and the one stored, published (and recorded) on change.
class RaceReport : public Engine::FrameSystem {
public:
    void AfterLateUpdate() override {
        if (!_money) _money = Engine::FindObjectOfType<Game::MoneyController>();
        const Game::MoneyController* money = _money.TryGet();
        const int stored = Engine::Prefs::IsOpen() ? Engine::Prefs::GetInt("Money") : 0;
        const std::string json = fmt::format(
            R"({{"gameState":{},"subState":{},"raceRank":{},"money":{},"storedMoney":{}}})",
            Game::GameData::GameState, Game::GameData::GameSubState, Game::GameData::RaceRank,
            money ? money->money : -1, stored);
        if (json == _last) return;
        _last = json;
        Engine::WebPage::Publish("race", json, true);
    }

private:
    Engine::Link<Game::MoneyController> _money;
    std::string _last;
};
#endif

}  // namespace

int main(int argc, char** argv) {
    using Game::ExitStatus;
    const Game::ParsedCommandLine parsed = Game::ParseCommandLine(argc, argv);
    if (parsed.exitNow) return static_cast<int>(*parsed.exitNow);
    const Game::CommandLine& o = parsed.options;

    Engine::InstallDefaultLogSink();
    Engine::Log::SetForceOn(o.log);
    if (o.seed) Engine::Random::Seed(*o.seed);
    if (!o.content.empty()) Engine::Content::SetRoot(o.content);
    try {
        Engine::Prefs::Open(o.prefs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::BadCommandLine);
    }

    Engine::Application::SetEditor(o.editor);
    if (o.attributionToken) Kpi::Services::SetAttributionToken(*o.attributionToken);
    Engine::DeviceInfo::OverrideProcessorFrequencyMHz(o.cpuMHz);
    Engine::DeviceInfo::OverrideGraphicsDeviceName(o.gpuName);

    Engine::RegisterEngineTypes();
    Game::RegisterGameTypes();

    Engine::World world;
    Engine::FrameLoop loop(world);
    world.RunBeforeFirstSceneLoad();  // the game switches logging off here, before any window
    // The shell comes before the scene, so that the scene's components see the screen.
    std::unique_ptr<Engine::Shell> shell;
    try {
        shell = Engine::Shell::Create({.headless = o.headless,
                                       .size = o.size,
                                       .title = "Tangle Race",
                                       .offscreenAllowed = !o.screenshot.empty()},
                                      loop);
    } catch (const Engine::NoDisplayError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::NoDisplay);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot open the window: %s\n", e.what());
        return static_cast<int>(ExitStatus::NoWindow);
    }
    Modules modules(world, loop, o.headless);
    if (!o.headless && modules.Silent())
        std::fprintf(stderr, "no sound device: the game plays silently\n");
    std::unique_ptr<Game::PlayTools> tools;
    try {
        tools = std::make_unique<Game::PlayTools>(o.play, loop, o.seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::BadCommandLine);
    }
#ifdef __EMSCRIPTEN__
    RaceReport report;
    loop.AddSystem(report);  // lives as long as main: the browser's loop never returns here
#endif
    if (o.check) return Game::RunContentCheck(world, loop, o.checkScenes);
    try {
        Engine::SceneLoader::Load(world, Engine::Content::PathOf(o.scene));
    } catch (const Engine::SceneLoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::BadScene);
    }

    const std::unique_ptr<Game::SceneWatcher> watcher = Game::WatchScene(o, world, loop);
    std::optional<RunStats> stats;
    if (o.stats) stats.emplace(loop, *o.stats);
    const int status = shell->Run({.frames = o.frames, .screenshot = o.screenshot});
    if (const std::optional<std::string> failure = tools->Finish()) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return static_cast<int>(ExitStatus::BadCommandLine);
    }
    return status;
}
