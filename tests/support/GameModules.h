// The engine's modules as the game has them (engine/EngineModules.h), with audio on the null
// output: for fixtures and benchmarks that play the real game. Make them after the shell, as
// the game does, so that the steps run in the game's order.
#pragma once

#include "engine/EngineModules.h"
#include "engine/backends/null/NullAudioOutput.h"

namespace TestSupport {

class GameModules : public Engine::EngineModules {
public:
    GameModules(Engine::World& world, Engine::FrameLoop& loop)
        : EngineModules(world, loop, Engine::CreateNullAudioOutput()) {}
};

}  // namespace TestSupport
