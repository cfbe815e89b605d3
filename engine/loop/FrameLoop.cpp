#include "engine/loop/FrameLoop.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
// At most this many physics steps per frame, so a long frame cannot snowball.
constexpr int MaxPhysicsStepsPerFrame = 8;

// A frame system's step, guarded like user code: one failing system does not stop the frame.
template <class F>
void Guarded(const FrameSystem& system, const char* step, F&& f) {
    GuardedCall(nullptr, typeid(system), step, f);
}
}  // namespace

void FrameLoop::AddSystem(FrameSystem& system) {
    _systems.push_back(&system);
}

void FrameLoop::RemoveSystem(FrameSystem& system) {
    std::erase(_systems, &system);
}

float FrameLoop::HeadlessStep() const {
    if (_stepSource)
        if (const std::optional<float> step = _stepSource(_world.Clock().frameCount + 1))
            return *step;
    const int fps = _world.Clock().targetFrameRate;
    return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}

void FrameLoop::RunFrame(float realSeconds) {
    TimeState& clock = _world.MutableClock();

    // 1. input
    for (FrameSystem* s : _systems) Guarded(*s, "PollInput", [&] { s->PollInput(); });

    // 2. time
    const float unscaled = std::clamp(realSeconds, 0.0f, clock.maximumDeltaTime);
    clock.unscaledDeltaTime = unscaled;
    clock.deltaTime = unscaled * clock.timeScale;
    clock.unscaledTime += unscaled;
    clock.gameTime += clock.deltaTime;
    ++clock.frameCount;

    // 3. physics at the fixed interval
    _physicsAccumulator += clock.deltaTime;
    for (int n = 0;
         n < MaxPhysicsStepsPerFrame && _physicsAccumulator + 1e-9 >= clock.fixedDeltaTime; ++n) {
        _physicsAccumulator -= clock.fixedDeltaTime;
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inPhysicsStep = true;
        _world.RunFixedUpdates();
        for (FrameSystem* s : _systems) Guarded(*s, "PhysicsStep", [&] { s->PhysicsStep(); });
        clock.inPhysicsStep = false;
    }
    if (_physicsAccumulator > clock.fixedDeltaTime) _physicsAccumulator = 0.0;  // dropped backlog

    // 4. first-frame hooks
    _world.RunStarts();

    // 5. UI routing, per-frame hooks
    for (FrameSystem* s : _systems) Guarded(*s, "BeforeUpdate", [&] { s->BeforeUpdate(); });
    _world.RunUpdates();

    // 6. tweens
    for (FrameSystem* s : _systems) Guarded(*s, "AdvanceTweens", [&] { s->AdvanceTweens(); });

    // 7. frame tasks
    _world.Tasks().ResumeDue();

    // 8. delayed calls
    _world.Delayed().RunDue();

    // 9. animators
    for (FrameSystem* s : _systems) Guarded(*s, "Animate", [&] { s->Animate(); });

    // 10. late per-frame hooks, UI layout
    _world.RunLateUpdates();
    for (FrameSystem* s : _systems) Guarded(*s, "AfterLateUpdate", [&] { s->AfterLateUpdate(); });

    // 11. destructions, then drawing
    _world.RunPendingDestroys();
    for (FrameSystem* s : _systems) Guarded(*s, "Present", [&] { s->Present(); });
}

}  // namespace Engine
