/*
 * Turns the play options into systems of the frame loop: a pointer replay, a bot and a recorder,
 * each made only when asked for. The constructor also settles the random seed; the destructor
 * takes the systems out again. While a recording or trace is on, the object is a system itself,
 * and its Present quits the application once either has failed.
 */
#include "src/tools/PlayTools.h"

#include <random>

#include "engine/input/PointerScript.h"
#include "engine/loop/Random.h"
#include "engine/platform/Application.h"
#include "engine/trace/Trace.h"

namespace Game {

PlayTools::PlayTools(const PlayOptions& o, Engine::FrameLoop& loop,
                     std::optional<std::uint64_t> seed)
    : _loop(loop) {
    // Files first, so that a bad one stops the run before anything is added to the loop.
    if (!o.input.empty()) {
        _replay = std::make_unique<Engine::PointerReplay>(Engine::ReadPointerScript(o.input));
        if (!seed) seed = _replay->Script().seed;
    }
    if (!o.record.empty()) {
        // Drawn only if neither the caller nor the replayed script gave a seed. The recorder and
        // Random then get the same value, so the recording holds the seed the run used.
        if (!seed) seed = std::random_device{}();
        _recorder = std::make_unique<Engine::PointerRecorder>(o.record, seed);
    }
    if (o.autoplay)
        _bot = std::make_unique<RaceBot>(o.autoplayDelay.value_or(RaceBot::DefaultTapDelay),
                                         o.autoplayDrag);
    if (!o.trace.empty()) Engine::Trace::Open(o.trace);
    if (seed) Engine::Random::Seed(*seed);
    if (_replay) {
        _loop.AddSystem(*_replay);
        // The callback captures this object, so the destructor clears it before the replay is
        // destroyed.
        _loop.SetHeadlessStepSource([this](std::uint64_t frame) { return _replay->StepOf(frame); });
    }
    if (_bot) _loop.AddSystem(*_bot);
    if (_recorder) _loop.AddSystem(*_recorder);
    _watching = _recorder || Engine::Trace::IsOn();
    if (_watching) _loop.AddSystem(*this);
}

PlayTools::~PlayTools() {
    // Comes first, as it closes the recorder and takes this object out of the loop while both
    // still exist.
    Finish();
    if (_recorder) _loop.RemoveSystem(*_recorder);
    if (_bot) _loop.RemoveSystem(*_bot);
    if (_replay) {
        _loop.SetHeadlessStepSource(nullptr);
        _loop.RemoveSystem(*_replay);
    }
}

// A run whose record is already incomplete would only play on for nothing.
void PlayTools::Present() {
    if (Engine::Trace::HasFailed() || (_recorder && _recorder->HasFailed()))
        Engine::Application::Quit();
}

std::optional<std::string> PlayTools::Finish() {
    // Only the first call closes anything and reports a failure; a later one, such as the
    // destructor's, returns nothing.
    if (!_watching) return std::nullopt;
    _watching = false;
    _loop.RemoveSystem(*this);
    // The recorder is closed even if the trace failed, but the trace's failure is the one
    // returned.
    std::optional<std::string> failure = Engine::Trace::Close();
    if (_recorder)
        if (auto recording = _recorder->Close(); recording && !failure) failure = recording;
    return failure;
}

}  // namespace Game
