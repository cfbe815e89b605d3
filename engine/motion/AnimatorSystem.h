// The animator system: in frame step 9 it advances every active, enabled animator by the
// frame's scaled time and applies its pose, in the order the animators were enabled. One
// exists at a time; the caller owns it, adds it to the FrameLoop and removes it before
// destroying it. Animators keep their place in the list without it (they join on enable and
// leave on disable), so the system may be made before or after the scene.
#pragma once

#include <cstddef>

#include "engine/core/TransformWatch.h"
#include "engine/loop/FrameLoop.h"

namespace Engine {

class Animator;
class World;

class AnimatorSystem : public FrameSystem {
public:
    // Throws std::logic_error when another AnimatorSystem exists.
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The system in use, or none.
    static AnimatorSystem* Current();

    void Animate() override;  // frame step 9

    // Animators that are active and enabled (sleeping ones included).
    static std::size_t ActiveCount();

private:
    friend class Animator;
    static void Enlist(Animator& animator);
    static void Delist(Animator& animator);
    // The watches of sleeping animators whose targets were touched: they wake at the next
    // step 9.
    static MovedList& SleepersMoved();
    static void NoteSleeping(int change);
    static void Compact();  // closes the holes left by animators that left

    World& _world;
};

}  // namespace Engine
