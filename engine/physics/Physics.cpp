/*
 * Forwards ray casts to the current collision world once it is settled whether triggers count, and
 * holds the global default for that choice.
 */
#include "engine/physics/Physics.h"

#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionWorld.h"

namespace Engine {
namespace {
bool g_queriesHitTriggers = true;
}  // namespace

bool Physics::QueriesHitTriggers() {
    return g_queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    g_queriesHitTriggers = hit;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      TriggerInteraction triggers) {
    // Ignore matches neither comparison and so gives false, whatever the global setting says.
    const bool hitTriggers = triggers == TriggerInteraction::UseGlobal
                                 ? g_queriesHitTriggers
                                 : triggers == TriggerInteraction::Collide;
    return CollisionWorld::Current().Raycast(ray.origin, ray.direction, maxDistance, layerMask,
                                             hitTriggers, hit);
}

SceneObject& RaycastHit::Object() const {
    // A reference cannot stand for "no object", so a null collider throws instead of being
    // dereferenced.
    if (!collider) throw std::logic_error("RaycastHit::Object: the ray hit nothing");
    return collider->Owner();
}

}  // namespace Engine
