// Pointer notifications of the UI: what the UI system tells components about presses,
// releases, clicks and drags on graphics that catch taps. Any component (a Behaviour too)
// takes a notification by also deriving from its handler interface. Routing (see UiSystem):
// the notification goes to the first object up the parent chain from the graphic under the
// pointer that has an active, enabled handler for it; every such handler on that object is
// called, in component order.
//
//   press target  the first object handling press, release or click: it gets OnPointerDown
//                 at the press and OnPointerUp at the release (or when a drag takes the
//                 pointer from it), and OnPointerClick when the release lands on it again
//   drag target   the first object handling begin drag, drag or end drag: it gets
//                 OnInitializeDrag at the press, OnBeginDrag once the pointer has moved
//                 beyond the drag threshold, OnDrag at each move, OnEndDrag at the release
#pragma once

#include <glm/glm.hpp>

namespace Engine {

class Graphic;
class SceneObject;

// Transient: valid during the notification; do not keep it.
struct UiPointerEvent {
    glm::vec2 position{0.0f};         // screen pixels, bottom-left origin
    glm::vec2 delta{0.0f};            // since the previous notification of this press
    glm::vec2 pressPosition{0.0f};    // where the pointer went down
    bool dragging = false;            // a drag has begun during this press
    Graphic* pressGraphic = nullptr;  // the graphic the press landed on (may be gone: none)
    SceneObject* pressTarget = nullptr;
    SceneObject* dragTarget = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(UiPointerEvent& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(UiPointerEvent& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(UiPointerEvent& event) = 0;
};

// At the press, before any drag: a chance to stop motion (a scroll rect's inertia).
class IInitializeDragHandler {
public:
    virtual ~IInitializeDragHandler() = default;
    virtual void OnInitializeDrag(UiPointerEvent& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(UiPointerEvent& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(UiPointerEvent& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(UiPointerEvent& event) = 0;
};

}  // namespace Engine
