/*
 * Resets the game's state first, then the engine's, in one call.
 */
#include "support/ProcessState.h"

#include "engine/EngineState.h"
#include "src/GameState.h"

namespace TestSupport {

void ResetProcessState() {
    Game::ResetGameState();
    Engine::ResetEngineState();
}

}  // namespace TestSupport
