#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CollisionWorld.h"

namespace Engine {
namespace {

// Relative to the longest axis of a frame; rounding leaves about 1e-7 of it in an axis that a
// zero scale up the chain made flat.
constexpr float Flat = 1e-5f;

std::size_t g_liveColliders = 0;

glm::vec3 WorldPoint(const glm::mat4& m, glm::vec3 local) {
    return glm::vec3(m * glm::vec4(local, 1.0f));
}

}  // namespace

// --- membership -----------------------------------------------------------------------------

Collider::Collider() {
    ++g_liveColliders;
}

std::size_t Collider::LiveCount() {
    return g_liveColliders;
}

Collider::~Collider() {
    --g_liveColliders;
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

Collider::AxisFrame Collider::Decompose(const glm::mat4& m) {
    AxisFrame f;
    for (int i = 0; i < 3; ++i) f.scale[i] = glm::length(glm::vec3(m[i]));
    const float longest = std::max({f.scale.x, f.scale.y, f.scale.z});
    if (!(longest > 0.0f) || !std::isfinite(longest)) return f;  // a point, or placed nowhere
    // An axis (or what is left of it across the axes before it) shorter than this is flat: its
    // direction is rounding noise, and is chosen instead of followed.
    const float flat = Flat * longest;

    // The first two axes that are not flat, in order, orthogonalised twice (once leaves the
    // noise of a long, nearly parallel axis in).
    glm::vec3 u[3];
    int found[2], count = 0;
    for (int i = 0; i < 3 && count < 2; ++i) {
        glm::vec3 r(m[i]);
        if (count == 1)
            for (int pass = 0; pass < 2; ++pass) r -= u[found[0]] * glm::dot(u[found[0]], r);
        const float length = glm::length(r);
        if (length > flat) {
            u[i] = r / length;
            found[count++] = i;
        }
    }
    if (count == 1) {
        // One long axis: the next lies across it, towards the world axis least in line with it.
        const glm::vec3 a = u[found[0]];
        const glm::vec3 e =
            std::abs(a.x) <= std::min(std::abs(a.y), std::abs(a.z))
                ? glm::vec3(1, 0, 0)
                : (std::abs(a.y) <= std::abs(a.z) ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
        found[1] = (found[0] + 1) % 3;
        u[found[1]] = glm::normalize(e - a * glm::dot(a, e));
    }
    const int last = 3 - found[0] - found[1];
    u[last] = glm::cross(u[(last + 1) % 3], u[(last + 2) % 3]);
    if (glm::dot(u[last], glm::vec3(m[last])) < 0.0f)
        u[last] = -u[last];  // mirrored chains keep their handedness
    f.axes = glm::mat3(u[0], u[1], u[2]);
    return f;
}

WorldShape Collider::ComputeWorldShape() const {
    const glm::mat4& m = GetTransform().LocalToWorld();
    WorldShape shape;
    BuildShape(m, Decompose(m), shape);
    return shape;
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

bool Collider::Refresh(std::uint64_t bodyEpoch, Aabb* mirror) {
    RefreshBody(bodyEpoch);
    const std::uint64_t placement = GetTransform().WorldVersion();
    const glm::vec4 parameters = ShapeParameters();
    if (placement == _builtWorldVersion && center == _builtCenter && parameters == _builtParameters)
        return false;
    _builtWorldVersion = placement;
    _builtCenter = center;
    _builtParameters = parameters;
    const glm::mat4& m = GetTransform().LocalToWorld();
    const glm::mat3 basis(m);
    if (!_frameKnown || basis != _frameBasis) {
        _frameBasis = basis;
        _frame = Decompose(m);
        _frameKnown = true;
    }
    BuildShape(m, _frame, _shape);
    _bounds = _shape.Bounds();
    if (mirror) {
        // Field by field, as the bounds were just written: a wide copy of narrow stores
        // waits for them to reach the cache.
        mirror->min.x = _bounds.min.x;
        mirror->min.y = _bounds.min.y;
        mirror->min.z = _bounds.min.z;
        mirror->max.x = _bounds.max.x;
        mirror->max.y = _bounds.max.y;
        mirror->max.z = _bounds.max.z;
    }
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

void BoxCollider::BuildShape(const glm::mat4& m, const AxisFrame& f, WorldShape& out) const {
    out = WorldShape::Box(WorldPoint(m, center), f.axes, glm::abs(size) * 0.5f * f.scale);
}

void SphereCollider::BuildShape(const glm::mat4& m, const AxisFrame& f, WorldShape& out) const {
    const float s = std::max({f.scale.x, f.scale.y, f.scale.z});
    out = WorldShape::Sphere(WorldPoint(m, center), std::abs(radius) * s);
}

void CapsuleCollider::BuildShape(const glm::mat4& m, const AxisFrame& f, WorldShape& out) const {
    const int axis = static_cast<int>(direction);
    const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
    const float worldRadius = std::abs(radius) * std::max(f.scale[o1], f.scale[o2]);
    const float worldHeight = std::abs(height) * f.scale[axis];
    const float half = std::max(0.0f, worldHeight * 0.5f - worldRadius);
    const glm::vec3 c = WorldPoint(m, center);
    const glm::vec3 u = f.axes[axis];
    out = WorldShape::Capsule(c - u * half, c + u * half, worldRadius);
}

}  // namespace Engine
