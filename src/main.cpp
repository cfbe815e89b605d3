// The game's entry point: command line, backends, the scene, the loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/Logging.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Random.h"
#include "src/GameTypes.h"

namespace {

struct Options {
    bool headless = false;
    long frames = 0;  // 0: until closed (windowed); headless needs a count
    std::string scene = "scenes/main.json";
    std::optional<std::uint64_t> seed;
    std::string prefs;
    std::string content;
    bool log = false;
};

// Runs the loop with a fixed step of 1 / target frame rate and no window, audio or input.
int RunHeadless(Engine::FrameLoop& loop, long frames) {
    for (long i = 0; frames <= 0 || i < frames; ++i) loop.RunFrame(loop.HeadlessStep());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{
        "Tangle Race: five runners, tangle boards in every lane, and a puzzle to clear yours."};
    app.add_flag("--headless", o.headless,
                 "Run without window, audio device or input, at a fixed time step");
    app.add_option("--frames", o.frames,
                   "Run this many frames, then exit (0: until the window closes)");
    app.add_option("--scene", o.scene, "Scene file, relative to the content folder or absolute")
        ->capture_default_str();
    app.add_option("--seed", o.seed, "Seed of the random numbers (default: a new one each run)");
    app.add_option("--prefs", o.prefs, "Preference store file (default: the user's data folder)");
    app.add_option("--content", o.content,
                   "Content folder (default: content beside the executable)");
    app.add_flag("--log", o.log, "Keep logging on even where the game switches it off");
    CLI11_PARSE(app, argc, argv);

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

    Engine::RegisterEngineTypes();
    Game::RegisterGameTypes();

    Engine::World world;
    Engine::FrameLoop loop(world);
    try {
        Engine::SceneLoader::Load(world, Engine::Content::PathOf(o.scene));
    } catch (const Engine::SceneLoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    if (o.headless) return RunHeadless(loop, o.frames);
    std::fprintf(stderr, "no window backend is built yet; running headless\n");
    return RunHeadless(loop, o.frames);
}
