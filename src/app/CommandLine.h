// The game's command line: its flags, the range each accepts, and the exit statuses. A flag
// the game cannot keep its word on is refused before anything runs, in one line that names
// the flag and what it accepts: an unknown flag, a flag given twice, a number outside its
// range (never wrapped or rounded), an output path that could block or overwrite the
// preference file, the input or another output.
//
//     const Game::ParsedCommandLine parsed = Game::ParseCommandLine(argc, argv);
//     if (parsed.exitNow) return static_cast<int>(*parsed.exitNow);
//     const Game::CommandLine& o = parsed.options;
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Game {

// The process's exit status.
enum class ExitStatus : int {
    Success = 0,
    // A refused flag, a file a flag names that cannot be used, or an output (trace,
    // recording, screenshot) whose write failed.
    BadCommandLine = 1,
    NoDisplay = 1,  // a window was asked for and no display answers: the message says what to do
    BadScene = 2,   // the scene file, with the loader's message
    NoWindow = 3,   // the window or its GL context could not be made
};

// The tools that play a run and read it back (src/tools/PlayTools.h).
struct PlayOptions {
    bool autoplay = false;
    std::optional<float> autoplayDelay;  // seconds before each of the bot's taps
    bool autoplayDrag = false;           // the bot carries pieces by dragging
    std::string input;                   // pointer events to play back
    std::string record;                  // where to write the session's pointer events
    std::string trace;                   // where to write the trace
};

struct CommandLine {
    bool headless = false;
    long frames = 0;  // 0: until closed (windowed); headless needs a count
    std::string scene = "scenes/main.json";
    std::optional<std::uint64_t> seed;
    std::filesystem::path prefs;  // the preference file: the flag's, else the default one
    std::string content;
    bool log = false;
    glm::ivec2 size{720, 1280};
    std::string screenshot;
    std::string cookGlyphs;  // where to write the glyphs the run drew, at exit
    std::optional<int> cpuMHz;
    std::optional<std::string> gpuName;
    std::optional<std::string> attributionToken;
    bool editor = false;
    std::optional<double> stats;  // --stats [N]: at exit, and every N seconds (0: at exit only)
    PlayOptions play;
    bool check = false;                    // --check [SCENE...]: check the scenes, run none
    std::vector<std::string> checkScenes;  // none: every scene of content/scenes
    bool watch = false;                    // reload the scene when one of its files changes
};

// The accepted ranges, as --help and the refusals state them.
namespace Flags {
inline constexpr int MaxCpuMHz = 100'000;
inline constexpr double MaxStatsSeconds = 86'400.0;
inline constexpr double MaxAutoplayDelay = 3'600.0;
}  // namespace Flags

struct ParsedCommandLine {
    CommandLine options;
    // Set when the process should end at once: after --help (Success), or after a refusal,
    // already printed as one line on standard error.
    std::optional<ExitStatus> exitNow;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace Game
