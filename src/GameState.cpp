/*
 * Resets the app and services, then assigns start values to the race's statics one by one, so a
 * static added there needs its own line.
 */
#include "src/GameState.h"

#include "src/app/AppMain.h"
#include "src/app/services/OutsideServices.h"
#include "src/game/GameData.h"

namespace Game {

void ResetGameState() {
    AppMain::ResetForTests();
    Kpi::Services::ResetToLocal();
    GameData::GameState = GameData::StateNotStarted;
    GameData::GameSubState = GameData::SubStateReady;
    GameData::RaceRank = 0;
    GameData::TangleStartState = {};
    GameData::isTangleClearForUi = false;
    GameData::isTangleClearForPlayer = false;
}

}  // namespace Game
