// The game's entry point: command line, backends, the scene, the loop.
#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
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
#include "engine/io/ContentLimits.h"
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
#include "src/app/services/OutsideServices.h"
#include "src/tools/PlayTools.h"

#ifdef __EMSCRIPTEN__
#include <fmt/format.h>

#include "engine/backends/web/WebPage.h"
#include "engine/core/Link.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#endif

namespace {

struct Options {
    bool headless = false;
    long frames = 0;  // 0: until closed (windowed); headless needs a count
    std::string scene = "scenes/main.json";
    std::optional<std::uint64_t> seed;
    std::string prefs;
    std::string content;
    bool log = false;
    std::string size = "720x1280";
    std::string screenshot;
    std::optional<int> cpuMHz;
    std::optional<std::string> gpuName;
    std::optional<std::string> attributionToken;
    bool editor = false;
    std::optional<double> statsEvery;  // --stats [N]: at exit, and every N seconds
};

// "720x1280" to a size, each side 1 to Limits::WindowSide; none for anything else.
std::optional<glm::ivec2> ParseSize(const std::string& text) {
    const auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
            value < 1 || value > Engine::Limits::WindowSide)
            return std::nullopt;
        return value;
    };
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto w = side(std::string_view(text).substr(0, x));
    const auto h = side(std::string_view(text).substr(x + 1));
    if (!w || !h) return std::nullopt;
    return glm::ivec2(*w, *h);
}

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
    Options o;
    CLI::App app{
        "Tangle Race: five runners, tangle boards in every lane, and a puzzle to clear yours."};
    app.add_flag("--headless", o.headless,
                 "Run without window, audio device or input, at a fixed time step");
    app.add_option("--frames", o.frames,
                   "Run this many frames, then exit (0: until the window closes; headless "
                   "runs need 1 or more)");
    app.add_option("--scene", o.scene, "Scene file, relative to the content folder or absolute")
        ->capture_default_str();
    app.add_option("--seed", o.seed, "Seed of the random numbers (default: a new one each run)");
    app.add_option("--prefs", o.prefs, "Preference store file (default: the user's data folder)");
    app.add_option("--content", o.content,
                   "Content folder (default: content beside the executable)");
    app.add_flag("--log", o.log, "Keep logging on even where the game switches it off");
    app.add_option(
           "--size", o.size,
           "Window size WxH in points, scaled down to fit the desktop (headless: the screen)")
        ->capture_default_str();
    app.add_option(
        "--screenshot", o.screenshot,
        "After the frames of --frames (or the first), write the window to this PNG and exit");
    app.add_option("--cpu-mhz", o.cpuMHz,
                   "Report this processor frequency in MHz instead of the system's")
        ->check(CLI::Range(0, 100000));
    app.add_option("--gpu-name", o.gpuName, "Report this GPU name instead of the renderer's");
    app.add_flag("--editor", o.editor,
                 "Run as in the development editor (the editor test is true)");
    app.add_option("--attribution-token", o.attributionToken,
                   "App token of the install-attribution service (default: the "
                   "TANGLE_RACE_ATTRIBUTION_TOKEN environment variable, else none)");
    Game::PlayOptions play;
    Game::AddPlayOptions(app, play);
    app.add_option("--stats", o.statsEvery,
                   "Print frame time percentiles, the frame steps, draws, allocations and peak "
                   "memory at exit (and every N seconds with a value) to standard error")
        ->expected(0, 1)
        ->default_str("0");
    CLI11_PARSE(app, argc, argv);
    const std::optional<glm::ivec2> size = ParseSize(o.size);
    if (!size) {
        std::fprintf(stderr,
                     "--size: expected WIDTHxHEIGHT, each from 1 to %d, such as 720x1280, got "
                     "\"%s\"\n",
                     Engine::Limits::WindowSide, o.size.c_str());
        return 1;
    }
    if (o.frames < 0) {
        std::fprintf(stderr, "--frames: expected 0 or more, got %ld\n", o.frames);
        return 1;
    }
    if (o.headless && o.frames < 1) {
        // Nothing would ever end a headless run: it has no window to close.
        std::fprintf(stderr, "--headless needs --frames N with N of 1 or more\n");
        return 1;
    }
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "--screenshot needs a window; leave out --headless\n");
        return 1;
    }

    Engine::InstallDefaultLogSink();
    Engine::Log::SetForceOn(o.log);
    if (o.seed) Engine::Random::Seed(*o.seed);
    if (!o.content.empty()) Engine::Content::SetRoot(o.content);
    try {
        Engine::Prefs::Open(o.prefs.empty() ? Engine::PreferenceStore::DefaultFile()
                                            : std::filesystem::path(o.prefs));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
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
                                       .size = *size,
                                       .title = "Tangle Race",
                                       .offscreenAllowed = !o.screenshot.empty()},
                                      loop);
    } catch (const Engine::NoDisplayError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot open the window: %s\n", e.what());
        return 3;
    }
    Modules modules(world, loop, o.headless);
    if (!o.headless && modules.Silent())
        std::fprintf(stderr, "no sound device: the game plays silently\n");
    std::unique_ptr<Game::PlayTools> tools;
    try {
        tools = std::make_unique<Game::PlayTools>(play, loop, o.seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    RaceReport report;
    loop.AddSystem(report);  // lives as long as main: the browser's loop never returns here
#endif
    try {
        Engine::SceneLoader::Load(world, Engine::Content::PathOf(o.scene));
    } catch (const Engine::SceneLoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    std::optional<RunStats> stats;
    if (app.count("--stats")) stats.emplace(loop, o.statsEvery.value_or(0.0));
    return shell->Run({.frames = o.frames, .screenshot = o.screenshot});
}
