// The command line's tools for playing a run and reading it back: the bot (--autoplay,
// --autoplay-delay, --autoplay-drag), recorded pointer input (--input, --record) and the trace
// (--trace). main makes PlayTools after the shell and before the scene, so that the trace sees the
// scene's first events and the input systems come after the shell's own, and calls Finish
// once the run has ended.
//
//     Game::PlayTools tools(options.play, loop, seed);  // std::runtime_error naming a bad file
//     shell->Run(...);
//     if (const auto failure = tools.Finish()) ...;     // a write failed: report, exit 1
//
// The outputs are checked before anything is written (src/app/CommandLine.h); a write that
// fails during the run (a full disk) ends the run at the end of that frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "src/app/CommandLine.h"
#include "src/tools/RaceBot.h"

namespace Engine {
class PointerRecorder;
class PointerReplay;
}  // namespace Engine

namespace Game {

class PlayTools : private Engine::FrameSystem {
public:
    // `seed` is the one given on the command line. Without it, a replay takes the seed its
    // file names, and a recording draws one and writes it, so that the session can be
    // replayed. Throws std::runtime_error naming a file it cannot use.
    PlayTools(const PlayOptions& options, Engine::FrameLoop& loop,
              std::optional<std::uint64_t> seed);
    ~PlayTools() override;
    PlayTools(const PlayTools&) = delete;
    PlayTools& operator=(const PlayTools&) = delete;

    // Closes the trace and the recording. Returns why one of them is incomplete (the first
    // write or close that failed, naming the file), none when both were written whole.
    std::optional<std::string> Finish();

private:
    void Present() override;

    Engine::FrameLoop& _loop;
    std::unique_ptr<Engine::PointerReplay> _replay;
    std::unique_ptr<RaceBot> _bot;
    std::unique_ptr<Engine::PointerRecorder> _recorder;
    bool _watching = false;  // the outputs, for a failed write
};

}  // namespace Game
