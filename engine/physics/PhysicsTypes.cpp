/*
 * Describes each collider type and the physics body to the type registry, under a fixed name and
 * with pointers to the members it exposes. The box, sphere and capsule entries name Collider as
 * their base and list only their own fields.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The physics module's component types.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<Collider>("Engine.Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
    registry.Register<BoxCollider>("Engine.BoxCollider")
        .Base<Collider>()
        .Field("size", &BoxCollider::size);
    registry.Register<SphereCollider>("Engine.SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius);
    registry.Register<CapsuleCollider>("Engine.CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // Registered by name alone, with no base and no fields.
    registry.Register<PhysicsBody>("Engine.PhysicsBody");
}

}  // namespace Engine
