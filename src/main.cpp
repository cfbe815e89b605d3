// The game's entry point: command line, backends, the scene, the loop.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/EngineModules.h"
#include "engine/EngineTypes.h"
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
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Font.h"
#include "src/GameTypes.h"
#include "src/RunStats.h"
#include "src/app/CommandLine.h"
#include "src/app/services/OutsideServices.h"
#include "src/tools/PlayTools.h"

#ifdef __EMSCRIPTEN__
#include "engine/backends/web/WebPage.h"
#include "src/tools/BrowserRaceReport.h"
#else
#include "src/tools/ContentCheck.h"
#include "src/tools/SceneWatcher.h"
#endif

namespace {

// What the frames use, torn down in the reverse order. The browser's loop never comes back to
// main, and leaving main's stack there runs the destructors of what is on it (native wasm
// exceptions unwind it), so in the browser this is made on the heap and kept.
struct Session {
    Engine::World world;
    Engine::FrameLoop loop{world};
    std::unique_ptr<Engine::Shell> shell;
    std::optional<Engine::EngineModules> modules;
    std::unique_ptr<Game::PlayTools> tools;
#ifdef __EMSCRIPTEN__
    std::optional<Game::BrowserRaceReport> report;
#else
    std::unique_ptr<Game::SceneWatcher> watcher;
#endif
    std::optional<RunStats> stats;
};

}  // namespace

int main(int argc, char** argv) {
    using Game::ExitStatus;
    const Game::ParsedCommandLine parsed = Game::ParseCommandLine(argc, argv);
    if (parsed.exitNow) return static_cast<int>(*parsed.exitNow);
    const Game::CommandLine& o = parsed.options;
#ifdef __EMSCRIPTEN__
    // No content files on disk to check or watch: the build leaves both tools out.
    if (o.check || o.watch) {
        std::fprintf(stderr, "%s: the browser's build has no content files to check or watch\n",
                     o.check ? "--check" : "--watch");
        return static_cast<int>(ExitStatus::BadCommandLine);
    }
#endif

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

#ifdef __EMSCRIPTEN__
    Session& s = *new Session;  // kept: the browser's loop outlives main
#else
    Session s;
#endif
    s.world.RunBeforeFirstSceneLoad();  // the game switches logging off here, before any window
    // The shell comes before the scene, so that the scene's components see the screen.
    try {
        s.shell = Engine::Shell::Create({.headless = o.headless,
                                         .size = o.size,
                                         .title = "Tangle Race",
                                         .offscreenAllowed = !o.screenshot.empty()},
                                        s.loop);
    } catch (const Engine::NoDisplayError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::NoDisplay);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot open the window: %s\n", e.what());
        return static_cast<int>(ExitStatus::NoWindow);
    }
    s.modules.emplace(
        s.world, s.loop,
        o.headless ? Engine::CreateNullAudioOutput() : Engine::Platform::CreateDeviceAudioOutput());
    if (!o.headless && s.modules->audio.Output().Name() == "null")
        std::fprintf(stderr, "no sound device: the game plays silently\n");
    try {
        s.tools = std::make_unique<Game::PlayTools>(o.play, s.loop, o.seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::BadCommandLine);
    }
#ifdef __EMSCRIPTEN__
    s.report.emplace([](const std::string& json) { Engine::WebPage::Publish("race", json, true); });
    s.loop.AddSystem(*s.report);
#else
    if (o.check) return Game::RunContentCheck(s.world, s.loop, o.checkScenes);
#endif
    try {
        Engine::SceneLoader::Load(s.world, Engine::Content::PathOf(o.scene));
    } catch (const Engine::SceneLoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::BadScene);
    }

#ifndef __EMSCRIPTEN__
    s.watcher = Game::WatchScene(o, s.world, s.loop);
#endif
    if (o.stats) s.stats.emplace(s.loop, *o.stats);
    const int status = s.shell->Run({.frames = o.frames, .screenshot = o.screenshot});
    if (const std::optional<std::string> failure = s.tools->Finish()) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return static_cast<int>(ExitStatus::BadCommandLine);
    }
    if (!o.cookGlyphs.empty()) {
        try {
            Engine::Fonts::WriteCookedGlyphs(o.cookGlyphs);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return static_cast<int>(ExitStatus::BadCommandLine);
        }
    }
    return status;
}
