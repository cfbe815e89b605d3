// The command line's tools for playing a run and reading it back: the bot (--autoplay,
// --autoplay-delay, --autoplay-drag), recorded pointer input (--input, --record) and the trace
// (--trace). main adds the options to its parser, then makes PlayTools after the shell and before
// the scene, so that the trace sees the scene's first events and the input systems come after the
// shell's own.
//
//     Game::PlayOptions play;
//     Game::AddPlayOptions(app, play);
//     ...
//     Game::PlayTools tools(play, loop, seed);  // std::runtime_error naming a bad file
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/tools/RaceBot.h"

namespace CLI {
class App;
}
namespace Engine {
class FrameLoop;
class PointerRecorder;
class PointerReplay;
}  // namespace Engine

namespace Game {

struct PlayOptions {
    bool autoplay = false;
    float autoplayDelay = RaceBot::DefaultTapDelay;
    bool autoplayDrag = false;  // the bot carries pieces by dragging
    std::string input;          // pointer events to play back
    std::string record;         // where to write the session's pointer events
    std::string trace;          // where to write the trace
};

void AddPlayOptions(CLI::App& app, PlayOptions& options);

class PlayTools {
public:
    // `seed` is the one given on the command line. Without it, a replay takes the seed its
    // file names, and a recording draws one and writes it, so that the session can be
    // replayed. Throws std::runtime_error naming a file it cannot use.
    PlayTools(const PlayOptions& options, Engine::FrameLoop& loop,
              std::optional<std::uint64_t> seed);
    ~PlayTools();
    PlayTools(const PlayTools&) = delete;
    PlayTools& operator=(const PlayTools&) = delete;

private:
    Engine::FrameLoop& _loop;
    std::unique_ptr<Engine::PointerReplay> _replay;
    std::unique_ptr<RaceBot> _bot;
    std::unique_ptr<Engine::PointerRecorder> _recorder;
};

}  // namespace Game
