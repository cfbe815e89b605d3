// The steady race frame shared by the benchmarks that measure it: five runners running, the
// HUD with its gauge pins and the name labels, and no board reached.
#pragma once

#include "support/BenchGame.h"

namespace BenchSupport {

// Plays a fresh game on to the race under way; false when it does not start.
inline bool StartRacing(BenchGame& game) {
    return game.driver.RunUntil(
        [] { return ::Game::GameData::GameSubState == ::Game::GameData::SubStateRacing; }, 20);
}

// True when the runners near the first boards and should be put back before the next frame.
inline bool RunnersNearBoards() {
    using TestSupport::RaceDriver;
    return RaceDriver::Position(RaceDriver::Player).z > 30.0f;
}

// Puts every runner back to the start line and runs the frame that takes it up.
inline void PutRunnersBack(BenchGame& game) {
    using TestSupport::RaceDriver;
    for (int no = 0; no < RaceDriver::RunnerCount; ++no) {
        Engine::Transform& t = RaceDriver::RunnerObject(no).GetTransform();
        t.SetPosition({t.Position().x, 0.0f, 0.0f});
    }
    game.Frame();
}

}  // namespace BenchSupport
