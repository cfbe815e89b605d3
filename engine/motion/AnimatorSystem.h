// The animator system: in frame step 9 it advances every active, enabled animator of its
// world by the frame's scaled time and applies its pose, in the order the animators were
// enabled. One exists at a time; the caller owns it, adds it to the FrameLoop and removes it
// before destroying it. The list of animators is a part of the world, not of the system:
// animators keep their place in it without a system (they join on enable and leave on
// disable), so the system may be made before or after the scene, and a world that ends
// takes its list with it.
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

    // The current world's animators that are active and enabled (sleeping ones included).
    static std::size_t ActiveCount();

private:
    friend class Animator;
    static void Enlist(Animator& animator);
    static void Delist(Animator& animator);
    // The watches of sleeping animators whose targets were touched: they wake at the next
    // step 9.
    static MovedList& SleepersMoved();
    // Room in the current world for this many more watches in SleepersMoved.
    static void MakeRoomForWatches(std::size_t watches);
    static void NoteSleeping(int change);

    struct Animators;  // the list, a part of the world
    static Animators& List();
    static void Compact(Animators& list);  // closes the holes left by animators that left

    World& _world;
};

}  // namespace Engine
