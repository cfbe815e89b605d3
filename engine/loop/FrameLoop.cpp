/*
 * Drives a world through one frame: it advances the shared clock, then runs the world's hooks and
 * the added systems step by step. Later steps read the times that step 2 wrote, so the order
 * matters. Leftover game time is carried between frames in _physicsAccumulator, which decides how
 * many physics steps a frame gets.
 */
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

const char* FrameStepName(FrameStep step) {
    // Indexed by the enum's value, so the names must stay in FrameStep's order.
    static const char* const names[FrameStepCount] = {
        "input", "time",    "physics",   "first frame", "update", "tweens",
        "tasks", "delayed", "animators", "late",        "end"};
    const int i = static_cast<int>(step);
    return i >= 0 && i < FrameStepCount ? names[i] : "?";
}

// Not to be called from within a system's step: RunFrame is then iterating _systems, and growth
// can invalidate its iterators.
void FrameLoop::AddSystem(FrameSystem& system) {
    _systems.push_back(&system);
}

void FrameLoop::RemoveSystem(FrameSystem& system) {
    std::erase(_systems, &system);
}

float FrameLoop::HeadlessStep() const {
    // Asks for frameCount + 1 because RunFrame raises the count only in its time step.
    if (_stepSource)
        if (const std::optional<float> step = _stepSource(_world.Clock().frameCount + 1))
            return *step;
    const int fps = _world.Clock().targetFrameRate;
    return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}

void FrameLoop::RunFrame(float realSeconds) {
    TimeState& clock = _world.MutableClock();

    if (_probe) _probe->FrameBegins();

    // 1. input
    for (FrameSystem* s : _systems) Guarded(*s, "PollInput", [&] { s->PollInput(); });
    StepEnds(FrameStep::Input);

    // 2. time
    const float unscaled = std::clamp(realSeconds, 0.0f, clock.maximumDeltaTime);
    clock.unscaledDeltaTime = unscaled;
    clock.deltaTime = unscaled * clock.timeScale;
    clock.unscaledTime += unscaled;
    clock.gameTime += clock.deltaTime;
    ++clock.frameCount;
    StepEnds(FrameStep::Time);

    // 3. physics at the fixed interval
    _physicsAccumulator += clock.deltaTime;
    // With a 0.02 s interval, 0.05 s gives two steps and carries 0.01 s over. The 1e-9 keeps
    // rounding from delaying a step that is just due.
    for (int n = 0;
         n < MaxPhysicsStepsPerFrame && _physicsAccumulator + 1e-9 >= clock.fixedDeltaTime; ++n) {
        _physicsAccumulator -= clock.fixedDeltaTime;
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inPhysicsStep = true;
        _world.RunFixedUpdates();
        for (FrameSystem* s : _systems) Guarded(*s, "PhysicsStep", [&] { s->PhysicsStep(); });
        clock.inPhysicsStep = false;
    }
    // Reached when the step cap leaves more than one interval: 0.25 s at 0.02 s runs eight steps,
    // and the remaining 0.09 s is discarded.
    if (_physicsAccumulator > clock.fixedDeltaTime) _physicsAccumulator = 0.0;  // dropped backlog
    StepEnds(FrameStep::Physics);

    // 4. first-frame hooks
    _world.RunStarts();
    StepEnds(FrameStep::FirstFrame);

    // 5. UI routing, per-frame hooks
    for (FrameSystem* s : _systems) Guarded(*s, "BeforeUpdate", [&] { s->BeforeUpdate(); });
    _world.RunUpdates();
    StepEnds(FrameStep::Update);

    // 6. tweens
    for (FrameSystem* s : _systems) Guarded(*s, "AdvanceTweens", [&] { s->AdvanceTweens(); });
    StepEnds(FrameStep::Tweens);

    // 7. frame tasks
    _world.Tasks().ResumeDue();
    StepEnds(FrameStep::Tasks);

    // 8. delayed calls
    _world.Delayed().RunDue();
    StepEnds(FrameStep::Delayed);

    // 9. animators
    for (FrameSystem* s : _systems) Guarded(*s, "Animate", [&] { s->Animate(); });
    StepEnds(FrameStep::Animators);

    // 10. late per-frame hooks, UI layout
    _world.RunLateUpdates();
    for (FrameSystem* s : _systems) Guarded(*s, "AfterLateUpdate", [&] { s->AfterLateUpdate(); });
    StepEnds(FrameStep::Late);

    // 11. destructions, then drawing
    _world.RunPendingDestroys();
    for (FrameSystem* s : _systems) Guarded(*s, "Present", [&] { s->Present(); });
    StepEnds(FrameStep::End);
}

}  // namespace Engine
