// A whole race as a player meets it, shared by the benchmarks that play one: from launch to
// the start of the second race (fade-in, countdown, five boards solved by taps, the result
// screen, its button and the fade), driven by the tests' race driver.
#pragma once

#include "support/BenchGame.h"

namespace BenchSupport {

// Plays a fresh game on to the start of its second race; false when the driver could not.
inline bool PlayWholeRace(BenchGame& game) {
    using ::Game::GameData;
    using TestSupport::RaceDriver;
    RaceDriver& d = game.driver;
    bool ok = d.RunUntil([] { return GameData::GameSubState == GameData::SubStateRacing; }, 20);
    for (int b = 0; ok && b < 5; ++b)
        ok = d.RunUntil([] { return RaceDriver::Stopped(RaceDriver::Player); }, 30) &&
             d.RunUntil([] { return RaceDriver::Puzzle().IsEnabled(); }, 3) && d.SolveBoard() &&
             d.RunUntil([] { return !RaceDriver::Stopped(RaceDriver::Player); }, 4);
    ok =
        ok && d.RunUntil([] { return GameData::GameSubState == GameData::SubStatePlayerGoal; }, 30);
    if (ok) {
        d.RunFor(2.0);  // the rows enter
        d.ConfirmResult();
    }
    return ok && d.RunUntil([] { return GameData::GameState == GameData::StateRaceLive; }, 5);
}

}  // namespace BenchSupport
