// Physics bodies: a component that marks its object, and every collider on it or below it,
// as moving under the game's control. Kinematic only (there are no dynamics): the body never
// moves by itself. A pair of colliders reports trigger entry and exit only when at least one
// of them moves with a body. Owned by its scene object like any component.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Joining or leaving (enable, disable, destruction) tells the world's collision world, so
// colliders look for their body again.
class PhysicsBody : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
