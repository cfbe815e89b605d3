/*
 * Resets process-wide game state by delegating to its three owners, one after another.
 */
#include "src/GameState.h"

#include "src/app/AppMain.h"
#include "src/app/services/OutsideServices.h"
#include "src/game/GameData.h"

namespace Game {

void ResetGameState() {
    AppMain::ResetForTests();
    Kpi::Services::ResetToLocal();
    GameData::Reset();
}

}  // namespace Game
