#include "engine/physics/PhysicsBody.h"

namespace Engine {

void PhysicsBody::OnEnable() {
    ++_epoch;
}

void PhysicsBody::OnDisable() {
    ++_epoch;
}

}  // namespace Engine
