// The frame loop: runs one frame of a world in the engine's fixed order of eleven steps.
//
//   1 input         platform events become input state           (FrameSystem::PollInput)
//   2 time          scaled and unscaled frame time advance
//   3 physics       at the fixed interval: physics-step hooks, then FrameSystem::PhysicsStep
//   4 first frame   first-frame hooks of behaviours that have not had one
//   5 update        FrameSystem::BeforeUpdate (UI pointer routing), then per-frame hooks
//   6 tweens        FrameSystem::AdvanceTweens
//   7 tasks         frame tasks whose wait is over, in start order
//   8 delayed       delayed calls that are due
//   9 animators     FrameSystem::Animate
//  10 late          late per-frame hooks, then FrameSystem::AfterLateUpdate (UI layout)
//  11 end           pending destructions and a waiting scene change (World.h), then
//                   FrameSystem::Present (draw and present)
//
// Engine modules plug into the steps as FrameSystems; they are not owned by the loop. A
// FrameProbe, when set, hears the end of every step (for timing, see FrameStats.h); without
// one a frame pays nothing for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Engine {

class World;

// The eleven steps, in frame order.
enum class FrameStep {
    Input,
    Time,
    Physics,
    FirstFrame,
    Update,
    Tweens,
    Tasks,
    Delayed,
    Animators,
    Late,
    End
};
inline constexpr int FrameStepCount = 11;
// "input", "time", ... "end": for reports.
const char* FrameStepName(FrameStep step);

class FrameProbe {
public:
    virtual ~FrameProbe() = default;
    virtual void FrameBegins() = 0;
    virtual void StepEnds(FrameStep step) = 0;  // the last one ends the frame
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void PollInput() {}
    virtual void PhysicsStep() {}
    virtual void BeforeUpdate() {}
    virtual void AdvanceTweens() {}
    virtual void Animate() {}
    virtual void AfterLateUpdate() {}
    virtual void Present() {}
};

class FrameLoop {
public:
    explicit FrameLoop(World& world) : _world(world) {}

    // Systems run in the order added within each step. The caller keeps them alive.
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);

    // Runs one frame that took `realSeconds` of wall time (headless: 1 / target frame rate).
    void RunFrame(float realSeconds);
    // The step of the headless shell's next frame: what the step source gives for it, else
    // 1 / target frame rate.
    float HeadlessStep() const;
    // Steps for headless frames by frame number (1-based), so that a replay of a window's
    // frames takes the times they took; none from the source, or no source, is the fixed step.
    void SetHeadlessStepSource(std::function<std::optional<float>(std::uint64_t frame)> source) {
        _stepSource = std::move(source);
    }

    // The probe that hears every step, or none (the caller keeps it alive).
    void SetProbe(FrameProbe* probe) { _probe = probe; }

private:
    void StepEnds(FrameStep step) {
        if (_probe) _probe->StepEnds(step);
    }

    World& _world;
    std::function<std::optional<float>(std::uint64_t)> _stepSource;
    FrameProbe* _probe = nullptr;
    std::vector<FrameSystem*> _systems;
    double _physicsAccumulator = 0.0;
};

}  // namespace Engine
