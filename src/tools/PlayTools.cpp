#include "src/tools/PlayTools.h"

#include <CLI/CLI.hpp>

#include <random>

#include "engine/input/PointerScript.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Random.h"
#include "engine/trace/Trace.h"

namespace Game {

void AddPlayOptions(CLI::App& app, PlayOptions& o) {
    CLI::Option* autoplay = app.add_flag(
        "--autoplay", o.autoplay,
        "Let the bot play: it taps the puzzle's pieces and slots and the result button");
    app.add_option("--autoplay-delay", o.autoplayDelay,
                   "Seconds of game time the bot waits before each tap")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber)
        ->needs(autoplay);
    app.add_flag("--autoplay-drag", o.autoplayDrag,
                 "The bot carries each piece by dragging it to its slot instead of two taps")
        ->needs(autoplay);
    app.add_option("--input", o.input,
                   "Play back the pointer events of this file (see --record for the format)");
    app.add_option("--record", o.record,
                   "Write this session's pointer events to this file, one a line: "
                   "FRAME press|release|move X Y (with the seed and the frames' lengths)");
    app.add_option("--trace", o.trace,
                   "Write one JSON line per event of the game (states, stops, moves, payouts, "
                   "fades, sounds, saves) to this file");
}

PlayTools::PlayTools(const PlayOptions& o, Engine::FrameLoop& loop,
                     std::optional<std::uint64_t> seed)
    : _loop(loop) {
    // Files first, so that a bad one stops the run before anything is added to the loop.
    if (!o.input.empty()) {
        _replay = std::make_unique<Engine::PointerReplay>(Engine::ReadPointerScript(o.input));
        if (!seed) seed = _replay->Script().seed;
    }
    if (!o.record.empty()) {
        if (!seed) seed = std::random_device{}();
        _recorder = std::make_unique<Engine::PointerRecorder>(o.record, seed);
    }
    if (o.autoplay) _bot = std::make_unique<RaceBot>(o.autoplayDelay, o.autoplayDrag);
    if (!o.trace.empty()) Engine::Trace::Open(o.trace);
    if (seed) Engine::Random::Seed(*seed);
    if (_replay) {
        _loop.AddSystem(*_replay);
        _loop.SetHeadlessStepSource([this](std::uint64_t frame) { return _replay->StepOf(frame); });
    }
    if (_bot) _loop.AddSystem(*_bot);
    if (_recorder) _loop.AddSystem(*_recorder);
}

PlayTools::~PlayTools() {
    if (_recorder) _loop.RemoveSystem(*_recorder);
    if (_bot) _loop.RemoveSystem(*_bot);
    if (_replay) {
        _loop.SetHeadlessStepSource(nullptr);
        _loop.RemoveSystem(*_replay);
    }
    Engine::Trace::Close();
}

}  // namespace Game
