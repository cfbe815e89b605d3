// A scene object's place in the hierarchy and in space. Every SceneObject embeds exactly one;
// it is owned by that object and lives exactly as long.
//
// Rotations: Euler angles are in degrees, applied as a roll about z, then a pitch about x,
// then a yaw about y. Reading Euler angles back gives the angles last set as Euler angles
// while the rotation is unchanged since (world angles only for roots), and otherwise
// angles in 0..360 that produce the same rotation.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;
class TransformWatch;

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *_owner; }

    // --- hierarchy ------------------------------------------------------------------------
    Transform* Parent() const { return _parent; }
    // Re-parents (nullptr: to the scene root). With keepWorld, the world position, rotation
    // and scale stay as they were (as far as a parent scaled flat allows, see SetPosition);
    // otherwise the local values stay. A parent inside this object's own subtree is refused
    // (std::invalid_argument).
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform* Child(std::size_t index) const { return _children.at(index); }
    // Position among the siblings (or among the scene's roots for a root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // First direct child with exactly this name, or a descendant by "A/B/C" path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    // --- local placement ------------------------------------------------------------------
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 s);

    // --- world placement ------------------------------------------------------------------
    glm::vec3 Position() const { return _parent ? ParentedPosition() : _localPosition; }
    // Under a parent chain scaled flat (zero on an axis), where no local position reaches p,
    // the transform goes to the nearest point it can reach, with nothing along the flat
    // directions, and says so once in its life (a warning naming the object).
    void SetPosition(glm::vec3 p);
    glm::quat Rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    glm::vec3 LossyScale() const;

    // Kept from one call to the next until this transform or an ancestor changes (the
    // reference too: it stays valid as long as the transform, and reads the new matrix once
    // LocalToWorld is called again after a change).
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }  // not finite if flat
    glm::vec3 TransformPoint(glm::vec3 local) const;
    // The nearest local point to `world` where the chain is scaled flat (finite, silent).
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    void Translate(glm::vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    // --- change tracking ------------------------------------------------------------------
    // Bumped whenever this transform's local placement or parent changes.
    std::uint32_t Version() const { return _version; }
    // Changes whenever the world placement may have changed: through this transform's local
    // placement or parent, or any ancestor's. Never 0, and never the same for two states.
    std::uint64_t WorldVersion() const;
    // Bumped by every re-parenting anywhere, for caches of what lies up the chain.
    static std::uint64_t HierarchyEpoch();

    ~Transform();

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;
    friend class TransformWatch;
    std::vector<Transform*>& SiblingList() const;
    void Touch();
    // The world matrix and its version go stale here and in the whole subtree; watches of
    // every transform that turns stale are listed. A stale transform's subtree is stale too,
    // so the walk stops at one.
    void MarkWorldStale();
    void ListWatches();  // this transform's only
    glm::vec3 ParentedPosition() const;
    // Rotation or scale changed (or the parent): a moved root only sets its translation.
    void TouchBasis() {
        _basisStale = true;
        Touch();
    }

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // The Euler angles last set, for read-back; cleared by any other rotation change.
    std::optional<glm::vec3> _localEuler;
    std::uint32_t _version = 0;
    // The world matrix as of the last LocalToWorld, valid unless stale.
    mutable glm::mat4 _world{1.0f};
    mutable std::uint64_t _worldVersion = 0;
    mutable bool _worldStale = true;
    // The rotation and scale columns of _world are out of date (for roots: a root that only
    // moved keeps them, so its matrix costs one column).
    mutable bool _basisStale = true;
    bool _unplacedReported = false;      // SetPosition's warning is given once
    TransformWatch* _watches = nullptr;  // intrusive list, see TransformWatch.h
};

// Euler angles (degrees, z then x then y) to a quaternion and back (angles in 0..360).
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);

}  // namespace Engine
