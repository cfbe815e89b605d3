/*
 * Turns a collider's local fields and its transform's world matrix into a cached world shape and
 * bounds. Enabling joins the collision world; disabling or destruction leaves it. In between, the
 * world calls Refresh, which looks up the body first and then rebuilds the shape only if the world
 * version, center or parameters differ from the last build. The BuildShape overrides share
 * Decompose, so boxes, spheres and capsules measure scale in the same way.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CollisionWorld.h"

namespace Engine {
namespace {

constexpr float Degenerate = 1e-12f;

// The scale and unit direction of each axis of a world matrix. A zero axis keeps a unit
// direction so that shapes stay well formed (and flat).
struct AxisFrame {
    glm::vec3 scale;
    glm::mat3 axes;
};

AxisFrame Decompose(const glm::mat4& m) {
    AxisFrame f;
    for (int i = 0; i < 3; ++i) f.scale[i] = glm::length(glm::vec3(m[i]));
    // Right angles are kept even when a rotated parent's non-uniform scale shears the chain.
    glm::vec3 x = f.scale.x > Degenerate ? glm::vec3(m[0]) / f.scale.x : glm::vec3(1, 0, 0);
    // Takes out the part of the second column that lies along x. With x = (1, 0, 0) and a column
    // (1, 2, 0), (0, 2, 0) is left and y becomes (0, 1, 0), while scale.y stays the full column
    // length, about 2.24.
    glm::vec3 y = glm::vec3(m[1]) - x * glm::dot(x, glm::vec3(m[1]));
    const float ly = glm::length(y);
    if (ly > Degenerate) {
        y /= ly;
    } else {
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        y = glm::normalize(y - x * glm::dot(x, y));
    }
    glm::vec3 z = glm::cross(x, y);
    if (glm::dot(z, glm::vec3(m[2])) < 0.0f) z = -z;  // mirrored chains keep their handedness
    f.axes = glm::mat3(x, y, z);
    return f;
}

glm::vec3 WorldPoint(const glm::mat4& m, glm::vec3 local) {
    return glm::vec3(m * glm::vec4(local, 1.0f));
}

}  // namespace

// --- membership -----------------------------------------------------------------------------

Collider::~Collider() {
    if (CollisionWorld* world = CollisionWorld::TryCurrent()) world->Remove(*this);
}

void Collider::OnEnable() {
    // Both resets must come before Add, which calls Refresh. The world's body epoch starts at 1
    // and only grows, so 0 forces a new body lookup.
    _builtWorldVersion = 0;  // it may have moved while it was out
    _bodyEpoch = 0;
    CollisionWorld::Current().Add(*this);
}

void Collider::OnDisable() {
    CollisionWorld::Current().Remove(*this);
}

// --- shape ----------------------------------------------------------------------------------

WorldShape Collider::ComputeWorldShape() const {
    return BuildShape(GetTransform().LocalToWorld());
}

PhysicsBody* Collider::AttachedBody() const {
    // Nearest first, starting at the collider's own object. An inactive body is passed over, so an
    // active one further up can still be found.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (PhysicsBody* body = t->Owner().GetComponent<PhysicsBody>())
            if (body->IsActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::MarkChanged() {
    if (CollisionWorld* world = CollisionWorld::TryCurrent()) world->MarkChanged(*this);
}

bool Collider::Refresh(std::uint64_t bodyEpoch) {
    RefreshBody(bodyEpoch);
    const std::uint64_t placement = GetTransform().WorldVersion();
    const glm::vec4 parameters = ShapeParameters();
    // isTrigger is not compared here; the collision world copies it on each visit. The result
    // speaks of the shape only: the body key may have changed even when this returns false.
    if (placement == _builtWorldVersion && center == _builtCenter && parameters == _builtParameters)
        return false;
    _builtWorldVersion = placement;
    _builtCenter = center;
    _builtParameters = parameters;
    _shape = ComputeWorldShape();
    _bounds = _shape.Bounds();
    return true;
}

void Collider::RefreshBody(std::uint64_t bodyEpoch) {
    const std::uint64_t hierarchy = Transform::HierarchyEpoch();
    if (_bodyEpoch == bodyEpoch && _hierarchyEpoch == hierarchy) return;
    _bodyEpoch = bodyEpoch;
    _hierarchyEpoch = hierarchy;
    const PhysicsBody* body = AttachedBody();
    _bodyKey = body ? body->GetHandle() : Handle{};
}

WorldShape BoxCollider::BuildShape(const glm::mat4& m) const {
    const AxisFrame f = Decompose(m);
    return WorldShape::Box(WorldPoint(m, center), f.axes, glm::abs(size) * 0.5f * f.scale);
}

WorldShape SphereCollider::BuildShape(const glm::mat4& m) const {
    const AxisFrame f = Decompose(m);
    const float s = std::max({f.scale.x, f.scale.y, f.scale.z});
    return WorldShape::Sphere(WorldPoint(m, center), std::abs(radius) * s);
}

WorldShape CapsuleCollider::BuildShape(const glm::mat4& m) const {
    const AxisFrame f = Decompose(m);
    const int axis = static_cast<int>(direction);
    const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
    const float worldRadius = std::abs(radius) * std::max(f.scale[o1], f.scale[o2]);
    const float worldHeight = std::abs(height) * f.scale[axis];
    // Half the distance between the cap centers. Height 2 and radius 0.5 along Y under scale (1,
    // 3, 1) give 6 * 0.5 - 0.5 = 2.5; under (4, 1, 1) the radius is 2, 1 - 2 is clamped to 0, and
    // a sphere remains.
    const float half = std::max(0.0f, worldHeight * 0.5f - worldRadius);
    const glm::vec3 c = WorldPoint(m, center);
    const glm::vec3 u = f.axes[axis];
    return WorldShape::Capsule(c - u * half, c + u * half, worldRadius);
}

}  // namespace Engine
