/*
 * Bumps the collision world's body epoch on enable and disable; the next Sync then revisits every
 * listed collider.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/CollisionWorld.h"

namespace Engine {

void PhysicsBody::OnEnable() {
    CollisionWorld::Current().OnBodiesChanged();
}

void PhysicsBody::OnDisable() {
    CollisionWorld::Current().OnBodiesChanged();
}

}  // namespace Engine
