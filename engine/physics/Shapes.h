// World-space collision shapes and the exact tests between them: overlap of every pair of
// shape kinds and ray casts. Plain values that own nothing; colliders rebuild theirs from
// their transforms at each physics step.
//
// Touching counts as overlapping (distance equal to the sum of radii, faces in contact).
// Rays never hit a shape they start inside.
#pragma once

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace Engine {

// --- bounds -------------------------------------------------------------------------------
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // False when a corner is NaN or infinite (a shape placed by a broken chain): such bounds
    // stand nowhere and meet nothing.
    bool IsFinite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) &&
               std::isfinite(max.x) && std::isfinite(max.y) && std::isfinite(max.z);
    }
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
};

// --- shapes -------------------------------------------------------------------------------
enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// One shape in world space; which fields count depends on the kind.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};       // all kinds
    glm::mat3 axes{1.0f};         // box: unit axes as columns, orthonormal
    glm::vec3 halfExtents{0.5f};  // box: half sizes along the axes
    glm::vec3 a{0.0f}, b{0.0f};   // capsule: end points of its core segment
    float radius = 0.5f;          // sphere, capsule

    static WorldShape Box(glm::vec3 center, const glm::mat3& axes, glm::vec3 halfExtents);
    static WorldShape Sphere(glm::vec3 center, float radius);
    static WorldShape Capsule(glm::vec3 a, glm::vec3 b, float radius);

    Aabb Bounds() const;
};

// --- tests --------------------------------------------------------------------------------
// Exact overlap of any two shapes, the same whichever is named first.
bool ShapesOverlap(const WorldShape& first, const WorldShape& second);

struct ShapeRayHit {
    float distance = 0.0f;   // along the ray, in world units
    glm::vec3 normal{0.0f};  // outward surface normal at the hit, unit length
};
// The first entry of the ray into the shape within maxDistance. `direction` must have unit
// length. False when the ray misses, or starts inside the shape.
bool RayShape(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
              ShapeRayHit& hit);

// --- distances (exposed for tests of the pieces above) -------------------------------------
// Squared distance between segments p0-p1 and q0-q1.
float SegmentSegmentDistanceSquared(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1);
// Squared distance between segment p0-p1 and a solid box.
float SegmentBoxDistanceSquared(glm::vec3 p0, glm::vec3 p1, const WorldShape& box);

// --- implementation -------------------------------------------------------------------------
// Inline: colliders build a shape and its bounds at every step they move, and the values are
// then written and read field by field, in registers, not copied through memory in pieces.

inline WorldShape WorldShape::Box(glm::vec3 center, const glm::mat3& axes, glm::vec3 halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axes = axes;
    s.halfExtents = halfExtents;
    return s;
}

inline WorldShape WorldShape::Sphere(glm::vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

inline WorldShape WorldShape::Capsule(glm::vec3 a, glm::vec3 b, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = (a + b) * 0.5f;
    s.a = a;
    s.b = b;
    s.radius = radius;
    return s;
}

inline Aabb WorldShape::Bounds() const {
    switch (kind) {
        case ShapeKind::Box: {
            glm::vec3 extent;
            for (int j = 0; j < 3; ++j)
                extent[j] = std::abs(axes[0][j]) * halfExtents.x +
                            std::abs(axes[1][j]) * halfExtents.y +
                            std::abs(axes[2][j]) * halfExtents.z;
            return {center - extent, center + extent};
        }
        case ShapeKind::Sphere:
            return {center - glm::vec3(radius), center + glm::vec3(radius)};
        case ShapeKind::Capsule:
            return {glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius)};
    }
    return {};
}

}  // namespace Engine
