// UI rectangles: where a UI element sits inside its parent's rectangle and how large it is.
// A component on a scene object under a canvas; it owns nothing. It drives its object's local
// position (x and y) from anchors, pivot and anchored position; z, rotation and scale stay the
// transform's own, like any object's.
//
// Terms (all 2-vectors):
//   anchors      minimum and maximum, in fractions of the parent rectangle (0,0 bottom-left)
//   pivot        the point of this rectangle that its position names, in fractions of itself
//   size delta   added to the span between the anchors: size = (max - min) * parent + delta
//   anchored     position of the pivot relative to the anchor reference point, the point
//   position     between the two anchors that the pivot's fractions pick
// A rectangle whose parent object has no UiRect has a parent of size 0 at the parent's origin.
//
// Moving the transform directly (tweens, followers) moves the rectangle: the anchored position
// is taken from the transform when it has been moved behind the rectangle's back. When a
// parent's size changes, children keep their anchored positions: setters bring the
// rectangles below them up to date at once, so nothing needs a layout pass each frame (a
// rectangle moved to another parent brings its children up to date when next read, set or
// drawn).
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace Engine {

class TypeRegistry;

class UiRect final : public Component {
public:
    // --- layout terms ---------------------------------------------------------------------
    // Every setter keeps this rectangle's anchored position and its children's.
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 delta);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Sets the size delta that gives this size with the current anchors.
    void SetSize(glm::vec2 size);

    // --- results --------------------------------------------------------------------------
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // In this object's local space: the pivot is the origin.
    Rect GetRect() const;
    // The anchor reference point in the parent's local space.
    glm::vec2 AnchorReference() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The UiRect of the parent object, or none.
    UiRect* ParentRect() const;
    // The UiRect of an object, or none (faster than GetComponent: the class is final).
    static UiRect* Of(const SceneObject& object);

    // --- syncing (canvases) ----------------------------------------------------------------
    // Puts the transform's local x, y where the anchored position says, against a parent of
    // this size and pivot. Setters do it themselves; drawing does it for what it draws.
    void SyncTransform(glm::vec2 parentSize, glm::vec2 parentPivot);
    void SyncTransform();
    // This rectangle's size inside a parent of the given size.
    glm::vec2 SizeIn(glm::vec2 parentSize) const {
        return (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    }

    static void Register(TypeRegistry& registry);

protected:
    void Awake() override;

private:
    struct Frame {
        glm::vec2 size, pivot;
    };
    Frame ParentFrame() const;
    glm::vec2 ReferenceIn(Frame parent) const;
    // Takes the anchored position from the transform when something else moved it.
    void AdoptTransformMove() const;
    // Runs a change of the layout terms, keeping the anchored positions below.
    template <class F>
    void ChangeLayout(F&& change);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    // What the last sync wrote, to tell our own writes from other movers'.
    mutable bool _synced = false;
    mutable std::uint32_t _syncedVersion = 0;
    mutable glm::vec2 _syncedLocal{0.0f};
    mutable const Transform* _syncedParent = nullptr;
};

}  // namespace Engine
