// Scroll rects: a content rectangle that the pointer drags inside a viewport rectangle, on
// the axes switched on, and that coasts on after a release (inertia, slowing by the
// deceleration rate each second) and keeps to the viewport's edges as the movement mode says:
//   Unrestricted  the content goes anywhere
//   Elastic       it may be dragged past an edge with growing resistance and springs back
//                 (in about `elasticity` seconds) once released
//   Clamped       it stops at the edges
// A component (usually with a RectMask on the viewport); content and viewport are links, the
// viewport being its own UiRect when unset. Motion runs in step 10 on unscaled time (the UI
// keeps working while the game is paused); drags arrive in step 5.
//
// Edges: content larger than the viewport may move until its edge meets the viewport's;
// content smaller than the viewport stays where its pivot puts it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Rect.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/EnabledList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"

namespace Engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializeDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // --- fields (scene-set) ---------------------------------------------------------------
    Link<UiRect> content;
    Link<UiRect> viewport;  // none: this object's UiRect
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // the velocity kept after one second of coasting

    ~ScrollRect() override;

    // --- motion ---------------------------------------------------------------------------
    // Units of the content's parent per second. While dragged it follows the pointer's speed
    // (with inertia off too); after the release it decays, or without inertia drops to zero.
    glm::vec2 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec2 velocity) { _velocity = velocity; }
    bool IsDragging() const { return _dragging; }
    // The viewport in use (the viewport link, else this object's rectangle), or none.
    UiRect* ViewRect() const;
    // How far the content must move to be inside the edges (zero when it is).
    glm::vec2 EdgeOffset() const;

    // Step 10: coasting, springing back and the velocity of drags; dt is unscaled time.
    void Step(float dt);
    // The current world's active, enabled scroll rects (transient; no particular order).
    static const std::vector<ScrollRect*>& All();

    // --- pointer --------------------------------------------------------------------------
    void OnInitializeDrag(UiPointerEvent& event) override;
    void OnBeginDrag(UiPointerEvent& event) override;
    void OnDrag(UiPointerEvent& event) override;
    void OnEndDrag(UiPointerEvent& event) override;

    static void Register(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<ScrollRect>;
    // The content's bounds and the viewport's, in the space of the content's parent.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    glm::vec2 OffsetAfter(glm::vec2 move) const;
    bool PointerInContentParent(glm::vec2 screen, glm::vec2& local) const;
    void MoveContent(glm::vec2 position);
    bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _previousPosition{0.0f};
    bool _hasPrevious = false;
    std::size_t _listSlot = EnabledList<ScrollRect>::None;
};

template <>
struct EnumNames<ScrollMovement> {
    static constexpr std::pair<ScrollMovement, const char*> values[] = {
        {ScrollMovement::Unrestricted, "Unrestricted"},
        {ScrollMovement::Elastic, "Elastic"},
        {ScrollMovement::Clamped, "Clamped"}};
};

}  // namespace Engine
