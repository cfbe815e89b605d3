// The layers of the code, checked: every #include "engine/..." and "src/..." of the engine and
// the game is compared with the table below, and platform headers (SDL, GL, EGL, AL, the
// browser's emscripten headers) may appear in engine/backends only. A folder may include its
// own headers and those of the folders listed for it; a folder missing from the table is
// reported too, so a new folder gets its row (and its arrows) when it is made. Subfolders belong to
// the longest row that names a prefix of them (engine/backends/sdl is engine/backends,
// src/app/services is src/app, src/ui/scrollsnap has a row of its own); the rows "engine" and "src"
// are the files directly in those folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Folders = std::set<std::string>;

// What the game may use of the engine: everything but the backends.
const Folders EngineApi = {"engine",         "engine/core",     "engine/loop",  "engine/reflect",
                           "engine/io",      "engine/platform", "engine/input", "engine/physics",
                           "engine/render",  "engine/motion",   "engine/audio", "engine/ui",
                           "engine/picking", "engine/trace"};

Folders With(Folders base, const Folders& more) {
    base.insert(more.begin(), more.end());
    return base;
}

// The allowed dependencies: row -> the folders its files may include.
const std::map<std::string, Folders>& Allowed() {
    static const std::map<std::string, Folders> table = {
        // core and loop are one layer, the world and its frame: they use each other and
        // nothing else of the engine (no reflection, no JSON).
        {"engine/core", {"engine/loop"}},
        {"engine/loop", {"engine/core"}},
        {"engine/reflect", {"engine/core", "engine/loop"}},
        {"engine/io", {"engine/core", "engine/loop", "engine/reflect"}},
        {"engine/platform", {"engine/core", "engine/loop"}},
        // Recordings and the trace are files: read within the content limits, written through
        // io's output files.
        {"engine/input", {"engine/core", "engine/loop", "engine/io"}},
        // Physics takes rays; it knows no camera (engine/picking joins the two).
        {"engine/physics", {"engine/core", "engine/loop", "engine/reflect"}},
        // Render reads its pictures (PNG files within the content limits) through io.
        {"engine/render",
         {"engine/core", "engine/loop", "engine/reflect", "engine/io", "engine/platform"}},
        {"engine/motion", {"engine/core", "engine/loop", "engine/reflect", "engine/io"}},
        {"engine/audio", {"engine/core", "engine/loop", "engine/reflect", "engine/io"}},
        {"engine/ui",
         {"engine/core", "engine/loop", "engine/reflect", "engine/io", "engine/platform",
          "engine/input", "engine/render"}},
        {"engine/picking", {"engine/core", "engine/loop", "engine/physics", "engine/render"}},
        {"engine/trace", {"engine/core", "engine/loop", "engine/io"}},
        // engine/EngineTypes and EngineState: every module's registration and reset.
        {"engine", EngineApi},
        {"engine/backends", With(EngineApi, {})},
        // The framework (src/util, src/ui/scrollsnap, src/app: singletons, start-up, the
        // command line) knows no race.
        {"src/util", EngineApi},
        {"src/ui/scrollsnap", With(EngineApi, {"src/util"})},
        {"src/app", EngineApi},
        // The race is one layer in three folders by topic, so they include each other the way
        // its parts talk: the board and the HUD read the race's state (src/game/GameData), the
        // race and the board play their sounds through src/ui/AudioManager, the race drives the
        // HUD, the fade and the boards, and the HUD starts the runners.
        {"src/game", With(EngineApi, {"src/util", "src/app", "src/ui", "src/tangle"})},
        {"src/tangle", With(EngineApi, {"src/util", "src/ui", "src/game"})},
        {"src/ui", With(EngineApi, {"src/util", "src/app", "src/game"})},
        // The bot and the tools that play a run or report it: they read the race, and only the
        // entry point calls them.
        {"src/tools", With(EngineApi, {"src/app", "src/ui", "src/game", "src/tangle"})},
        // GameTypes and GameState: every folder's registration and reset.
        {"src", With(EngineApi, {"src/util", "src/app", "src/ui", "src/ui/scrollsnap", "src/game",
                                 "src/tangle"})},
        // The entry point alone picks the backends.
        {"src/main.cpp",
         With(EngineApi, {"engine/backends", "src", "src/util", "src/app", "src/ui",
                          "src/ui/scrollsnap", "src/game", "src/tangle", "src/tools"})},
    };
    return table;
}

// The row a path (a folder, or src/main.cpp) belongs to: the longest row naming a prefix.
// The rows "engine" and "src" hold the files directly in those folders only.
std::string RowOf(const std::string& path) {
    std::string best;
    for (const auto& [row, _] : Allowed()) {
        const bool top = row == "engine" || row == "src";
        const bool match = path == row || (!top && path.starts_with(row + "/"));
        if (match && row.size() > best.size()) best = row;
    }
    return best;
}

std::string FolderOf(const std::string& relativeFile) {
    if (relativeFile == "src/main.cpp") return relativeFile;
    return fs::path(relativeFile).parent_path().generic_string();
}

// "file:line: message" for every include that breaks the table, below `root`.
std::vector<std::string> Violations(const fs::path& root) {
    static const std::regex ours(R"(^\s*#\s*include\s*"((engine|src)/[^"]+)\")");
    static const std::regex platform(
        R"(^\s*#\s*include\s*<(SDL|GL/|GLES|EGL/|KHR/|AL/|emscripten))");
    std::vector<std::string> found;
    for (const char* top : {"engine", "src"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string row = RowOf(FolderOf(file));
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string at = file + ":" + std::to_string(number) + ": ";
                std::smatch m;
                if (std::regex_search(line, m, platform) && row != "engine/backends")
                    found.push_back(at + "platform header <" + m[1].str() +
                                    "...> outside engine/backends");
                if (!std::regex_search(line, m, ours)) continue;
                if (row.empty()) {
                    found.push_back(at + "folder " + FolderOf(file) + " has no row in the table");
                    continue;
                }
                const std::string target = RowOf(FolderOf(m[1].str()));
                if (target.empty())
                    found.push_back(at + "includes " + m[1].str() + ", of a folder with no row");
                else if (target != row && !Allowed().at(row).count(target))
                    found.push_back(at + row + " may not include " + target + " (" + m[1].str() +
                                    ")");
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Layers, EveryIncludeOfTheEngineAndTheGameFollowsTheTable) {
    const std::vector<std::string> found = Violations(TR_SOURCE_DIR);
    std::string listing;
    for (const auto& v : found) listing += v + "\n";
    EXPECT_TRUE(found.empty()) << listing;
}

// The check itself, on small trees: what it must report and what it must let through.
struct LayerCase {
    const char* name;
    const char* file;
    const char* line;
    const char* reported;  // a part of the one report, or nullptr when allowed
};
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

const LayerCase LayerCases[] = {
    {"CoreUsesReflect", "engine/core/World.h", "#include \"engine/reflect/TypeRegistry.h\"",
     "engine/core may not include engine/reflect"},
    {"PhysicsUsesRender", "engine/physics/Physics.cpp", "#include \"engine/render/Camera.h\"",
     "engine/physics may not include engine/render"},
    {"EngineKnowsTheGame", "engine/ui/Canvas.cpp", "#include \"src/game/GameData.h\"",
     "engine/ui may not include src/game"},
    {"GameUsesABackend", "src/game/Race.cpp", "#include \"engine/backends/sdl/SdlWindow.h\"",
     "src/game may not include engine/backends"},
    {"FrameworkKnowsTheRace", "src/util/Pool.h", "#  include \"src/game/GameData.h\"",
     "src/util may not include src/game"},
    {"StartUpKnowsNoRace", "src/app/AppMain.cpp", "#include \"src/game/GameData.h\"",
     "src/app may not include src/game"},
    {"ScrollSnapIsNotTheGamesUi", "src/ui/scrollsnap/Snap.h", "#include \"src/ui/Hud.h\"",
     "src/ui/scrollsnap may not include src/ui"},
    {"PlatformHeaderOutsideBackends", "engine/render/Renderer.cpp", "#include <SDL.h>",
     "platform header <SDL...> outside engine/backends"},
    {"NewFolderWithoutARow", "engine/network/Socket.cpp", "#include \"engine/core/Log.h\"",
     "folder engine/network has no row in the table"},
    {"CoreUsesLoop", "engine/core/World.h", "#include \"engine/loop/TaskScheduler.h\"", nullptr},
    {"PickingJoinsCameraAndPhysics", "engine/picking/Picking.cpp",
     "#include \"engine/render/Camera.h\"", nullptr},
    {"MainPicksTheBackends", "src/main.cpp", "#include \"engine/backends/Shell.h\"", nullptr},
    {"SubfolderBelongsToItsRow", "src/app/services/Local.h", "#include \"src/app/AppMain.h\"",
     nullptr},
    {"BackendsUseSdl", "engine/backends/sdl/SdlWindow.cpp", "#include <SDL.h>", nullptr},
    {"BrowserHeaderOutsideBackends", "src/main.cpp", "#include <emscripten/html5.h>",
     "platform header <emscripten...> outside engine/backends"},
    {"WebBackendUsesTheBrowser", "engine/backends/web/WebShell.cpp", "#include <emscripten.h>",
     nullptr},
};

class LayerCheck : public testing::TestWithParam<LayerCase> {};

TEST_P(LayerCheck, ReportsWhatBreaksTheTableAndNothingElse) {
    const LayerCase& c = GetParam();
    TestSupport::TempFolder tree("layers");
    TestSupport::WriteBytes(tree / c.file, std::string("// a file\n") + c.line + "\n");
    const std::vector<std::string> found = Violations(tree.path);
    if (!c.reported) {
        EXPECT_TRUE(found.empty()) << found.front();
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << found[0];
    EXPECT_NE(found[0].find(c.reported), std::string::npos) << found[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerCheck, testing::ValuesIn(LayerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
