// The result of a ray cast: which collider the ray met first, where, and how far along.
// Transient: the collider pointer is valid until objects are destroyed; keep a Link to
// hold on to it across frames.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

class Collider;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};   // world space
    glm::vec3 normal{0.0f};  // outward surface normal at the point, unit length
    float distance = 0.0f;   // from the ray's origin, world units

    // The scene object that owns the collider that was hit.
    SceneObject& Object() const;
};

}  // namespace Engine
