// The physics system: at every physics step (frame step 3, after the physics-step hooks) it
// brings the collision world up to date with the transforms, tests every candidate pair
// exactly, and reports trigger exits, then entries, to the behaviours of both sides. One
// exists at a time; the caller owns it, adds it to the FrameLoop and removes it before
// destroying it. Colliders work without it (ray casts too); only trigger reports need it.
//
// Which pairs report: one side at least is a trigger and one side at least moves with a
// physics body (on its object or a parent). Both colliders' objects get the hook, each with
// the other collider, and so does a body's object when the body sits on a parent.
//
// Pairs end (with an exit) when the shapes stop overlapping, and also when a collider leaves
// the collision world (disabled, or its object deactivated): the exit comes at the next
// step, with the collider that left as the other side. Behaviours on an inactive object
// hear nothing. A destroyed collider has nothing left to name, so its pairs end silently.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/CollisionWorld.h"

namespace Engine {

class Collider;
class SceneObject;

class PhysicsSystem : public FrameSystem {
public:
    // Throws std::logic_error when another PhysicsSystem exists.
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system in use, or none.
    static PhysicsSystem* Current();

    // --- stepping ---------------------------------------------------------------------------
    void PhysicsStep() override;  // frame step 3
    // One step now: update the pairs and report the changes (what PhysicsStep does).
    void Step();

    // --- state ------------------------------------------------------------------------------
    // Trigger pairs overlapping as of the last step.
    std::size_t ContactCount() const { return _contacts.size(); }
    bool AreInContact(const Collider& a, const Collider& b) const;

private:
    void Report(const ColliderPair& pair, bool entered);
    void Notify(Handle receiverCollider, Handle otherCollider, bool entered);

    std::vector<ColliderPair> _contacts;  // sorted
    std::vector<ColliderPair> _found;
    std::vector<ColliderPair> _ended;
    std::vector<ColliderPair> _begun;
};

}  // namespace Engine
