// The engine's frame modules, in the one order every program runs them: audio, physics,
// tweens, animators, UI. Made together, each is plugged into its steps of the frame loop,
// and unplugged when they are destroyed; the loop outlives them. The caller picks the audio
// output (a device, or the null output for headless runs, tests and benchmarks).
//
// Systems of the caller's own run before these within a step when added before them, after
// when added after: the shell adds its input first, so make the modules after the shell, and
// a benchmark that adds an input system and a renderer adds the one before, the other after.
//
// The libraries behind these modules are listed once too: engine/CMakeLists.txt gathers
// them, as each is declared, into TR_ENGINE_LIBRARIES.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

class FrameLoop;
class World;

class EngineModules {
public:
    EngineModules(World& world, FrameLoop& loop, std::unique_ptr<AudioOutput> audioOutput);
    ~EngineModules();
    EngineModules(const EngineModules&) = delete;
    EngineModules& operator=(const EngineModules&) = delete;

    AudioSystem audio;
    PhysicsSystem physics;
    TweenSystem tweens;
    AnimatorSystem animators;
    UiSystem ui;

private:
    std::array<FrameSystem*, 5> InFrameOrder();

    FrameLoop& _loop;
};

}  // namespace Engine
