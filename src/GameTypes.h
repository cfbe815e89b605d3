// Registration of the game's component types and start-up hooks with the engine.
#pragma once

namespace Game {
// Call once at start-up, after the engine's types; a second call does nothing.
void RegisterGameTypes();
}  // namespace Game
