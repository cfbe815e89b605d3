// The game's process-wide state in one place: the start-up flag, the outside services in use
// and the race's static game data. ResetGameState puts it back as a freshly started process
// has it (the engine's own state is Engine::ResetEngineState's). Tests call both around
// every test; the game never needs to.
#pragma once

namespace Game {
void ResetGameState();
}  // namespace Game
