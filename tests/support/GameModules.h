// The engine's modules as the game has them (engine/EngineModules.h), with audio on the null
// output unless another is given: for fixtures and benchmarks that play the real game. Make
// them after the shell, as the game does, so that the steps run in the game's order.
#pragma once

#include <memory>

#include "engine/EngineModules.h"
#include "engine/backends/null/NullAudioOutput.h"

namespace TestSupport {

class GameModules : public Engine::EngineModules {
public:
    // `output`: the audio output, the null one when none is given.
    GameModules(Engine::World& world, Engine::FrameLoop& loop,
                std::unique_ptr<Engine::AudioOutput> output = nullptr)
        : EngineModules(world, loop, output ? std::move(output) : Engine::CreateNullAudioOutput()) {
    }
};

}  // namespace TestSupport
