/*
 * Adds the five modules to the frame loop in one fixed order and removes them by the same list, so
 * both ends match; removal happens while the modules are still alive.
 */
#include "engine/EngineModules.h"

#include "engine/loop/FrameLoop.h"

namespace Engine {

EngineModules::EngineModules(World& world, FrameLoop& loop,
                             std::unique_ptr<AudioOutput> audioOutput)
    : audio(std::move(audioOutput)), tweens(world), animators(world), _loop(loop) {
    for (FrameSystem* s : InFrameOrder()) _loop.AddSystem(*s);
}

EngineModules::~EngineModules() {
    for (FrameSystem* s : InFrameOrder()) _loop.RemoveSystem(*s);
}

std::array<FrameSystem*, 5> EngineModules::InFrameOrder() {
    return {&audio, &physics, &tweens, &animators, &ui};
}

}  // namespace Engine
