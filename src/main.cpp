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
    Engine::EngineModules modules(
        world, loop,
        o.headless ? Engine::CreateNullAudioOutput() : Engine::Platform::CreateDeviceAudioOutput());
    if (!o.headless && modules.audio.Output().Name() == "null")
        std::fprintf(stderr, "no sound device: the game plays silently\n");
    std::unique_ptr<Game::PlayTools> tools;
    try {
        tools = std::make_unique<Game::PlayTools>(o.play, loop, o.seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::BadCommandLine);
    }
#ifdef __EMSCRIPTEN__
    Game::BrowserRaceReport report(
        [](const std::string& json) { Engine::WebPage::Publish("race", json, true); });
    loop.AddSystem(report);  // lives as long as main: the browser's loop never returns here
#else
    if (o.check) return Game::RunContentCheck(world, loop, o.checkScenes);
#endif
    try {
        Engine::SceneLoader::Load(world, Engine::Content::PathOf(o.scene));
    } catch (const Engine::SceneLoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return static_cast<int>(ExitStatus::BadScene);
    }

#ifndef __EMSCRIPTEN__
    const std::unique_ptr<Game::SceneWatcher> watcher = Game::WatchScene(o, world, loop);
#endif
    std::optional<RunStats> stats;
    if (o.stats) stats.emplace(loop, *o.stats);
    const int status = shell->Run({.frames = o.frames, .screenshot = o.screenshot});
    if (const std::optional<std::string> failure = tools->Finish()) {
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
