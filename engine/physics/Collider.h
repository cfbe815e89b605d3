// Colliders: the box, sphere and capsule volumes of the collision world. Components owned by
// their scene object. While active and enabled a collider is part of the collision world,
// which keeps its world shape in step with the position, rotation and scale of the whole
// parent chain: a collider whose chain did not move costs nothing per physics step.
// Disabling it (or deactivating its object) takes it out, and a trigger pair it was in ends
// at the next physics step.
//
// The shape fields (center, isTrigger and each kind's sizes) are read when the collider
// joins, at the next physics step or query after that, and whenever its chain moves. After
// changing them on a collider that stays put, call MarkChanged so that the next step sees it.
//
// Sizes are in the object's local space and scale with it: a box by each axis, a sphere by
// the largest axis, a capsule's height by its own axis and its radius by the larger of the
// other two. Under a rotated parent with non-uniform scale, shapes keep their right angles.
//
// Scene files:
//   {"type": "Engine.BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 1], "isTrigger": true}
//   {"type": "Engine.SphereCollider", "radius": 0.5}
//   {"type": "Engine.CapsuleCollider", "radius": 0.5, "height": 2, "direction": "Y"}
#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TransformWatch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Shapes.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

class Collider : public Component, private TransformWatch {
public:
    // --- fields (scene-set) -----------------------------------------------------------------
    glm::vec3 center{0.0f};  // local space
    bool isTrigger = false;  // a trigger volume: reports entry and exit, blocks nothing

    Collider();
    ~Collider() override;
    // Colliders in existence, in any world, listed or not.
    static std::size_t LiveCount();

    virtual ShapeKind Kind() const = 0;

    // --- state ------------------------------------------------------------------------------
    // The world shape and its bounds as of the last physics step or query (transient).
    const WorldShape& Shape() const { return _shape; }
    const Aabb& Bounds() const { return _bounds; }
    // The shape as the transforms place it now.
    WorldShape ComputeWorldShape() const;
    // The body this collider moves with (on its object or the nearest parent), or none.
    PhysicsBody* AttachedBody() const;
    // In the collision world: active and enabled.
    bool IsInCollisionWorld() const { return _slot != NotListed; }
    // The shape fields changed: the next physics step or query reads them again.
    void MarkChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The scale and unit direction of each axis of a local-to-world matrix; right angles are
    // kept even where a rotated parent's non-uniform scale shears the chain, and an axis that
    // a zero scale made flat (below 1e-5 of the longest) lies across the others.
    struct AxisFrame {
        glm::vec3 scale{1.0f};
        glm::mat3 axes{1.0f};
    };
    static AxisFrame Decompose(const glm::mat4& localToWorld);
    // The world shape for the object's local-to-world matrix and its axis frame, into `out`
    // (in place: a shape built at every step is not copied about).
    virtual void BuildShape(const glm::mat4& localToWorld, const AxisFrame& frame,
                            WorldShape& out) const = 0;
    // Every field BuildShape reads besides `center`, so that edits are noticed.
    virtual glm::vec4 ShapeParameters() const = 0;

private:
    friend class CollisionWorld;
    static constexpr std::size_t NotListed = static_cast<std::size_t>(-1);

    // Brings the shape up to date; true when it changed (then `mirror`, when given, gets the
    // new bounds too). Cheap when nothing moved. `bodyEpoch` is the collision world's
    // (CollisionWorld::BodyEpoch).
    bool Refresh(std::uint64_t bodyEpoch, Aabb* mirror = nullptr);
    // Finds the body again when the chain or the set of bodies changed since the last look.
    void RefreshBody(std::uint64_t bodyEpoch);

    std::uint64_t _builtWorldVersion = 0;  // Transform::WorldVersion the shape was built for
    // The axis frame of the last matrix, kept while only its translation changes (a runner).
    glm::mat3 _frameBasis{0.0f};
    AxisFrame _frame;
    bool _frameKnown = false;
    glm::vec3 _builtCenter{0.0f};
    glm::vec4 _builtParameters{0.0f};
    WorldShape _shape;
    Aabb _bounds;
    // The body found by the last look, for telling bodies apart only (never followed): any
    // body joining or leaving bumps the epoch, and any re-parenting the hierarchy epoch,
    // which makes the next refresh look again.
    Handle _bodyKey;  // the attached body, none without one
    std::uint64_t _bodyEpoch = 0;
    std::uint64_t _hierarchyEpoch = 0;
    std::size_t _slot = NotListed;  // index in the collision world's list
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full edge lengths, local space

    ShapeKind Kind() const override { return ShapeKind::Box; }

protected:
    void BuildShape(const glm::mat4& localToWorld, const AxisFrame& frame,
                    WorldShape& out) const override;
    glm::vec4 ShapeParameters() const override { return {size, 0.0f}; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeKind Kind() const override { return ShapeKind::Sphere; }

protected:
    void BuildShape(const glm::mat4& localToWorld, const AxisFrame& frame,
                    WorldShape& out) const override;
    glm::vec4 ShapeParameters() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
};

// The axis a capsule stands along, in its object's local space.
enum class CapsuleDirection { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; below 2 * radius it is a sphere
    CapsuleDirection direction = CapsuleDirection::Y;

    ShapeKind Kind() const override { return ShapeKind::Capsule; }

protected:
    void BuildShape(const glm::mat4& localToWorld, const AxisFrame& frame,
                    WorldShape& out) const override;
    glm::vec4 ShapeParameters() const override {
        return {radius, height, static_cast<float>(direction), 0.0f};
    }
};

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::pair<CapsuleDirection, const char*> values[] = {
        {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"}};
};

}  // namespace Engine
