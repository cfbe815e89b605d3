// The engine modules the game plugs into its frame loop (as src/main.cpp does), with audio on
// the null output: for fixtures and benchmarks that play the real game. Added to the loop in
// the game's order when made, removed when destroyed; the loop outlives them. Make them after
// the shell, as the game does, so that the steps run in the game's order.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UiSystem.h"

namespace TestSupport {

class GameModules {
public:
    // `output`: the audio output, the null one when none is given.
    GameModules(Engine::World& world, Engine::FrameLoop& loop,
                std::unique_ptr<Engine::AudioOutput> output = nullptr)
        : audio(output ? std::move(output) : Engine::CreateNullAudioOutput()),
          tweens(world),
          animators(world),
          _loop(loop) {
        for (Engine::FrameSystem* s : Systems()) _loop.AddSystem(*s);
    }
    ~GameModules() {
        for (Engine::FrameSystem* s : Systems()) _loop.RemoveSystem(*s);
    }
    GameModules(const GameModules&) = delete;
    GameModules& operator=(const GameModules&) = delete;

    Engine::AudioSystem audio;
    Engine::PhysicsSystem physics;
    Engine::TweenSystem tweens;
    Engine::AnimatorSystem animators;
    Engine::UiSystem ui;

private:
    std::array<Engine::FrameSystem*, 5> Systems() {
        return {&audio, &physics, &tweens, &animators, &ui};
    }
    Engine::FrameLoop& _loop;
};

}  // namespace TestSupport
