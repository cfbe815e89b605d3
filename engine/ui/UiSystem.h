// The UI's frame system: routes the pointer to UI components in step 5 (before the per-frame
// hooks) and, in step 10 (after the late hooks), moves scroll rects, fits canvases to the
// screen and lays out the text labels that changed.
// The shell or test owns it and adds it to the FrameLoop after the input system; one exists
// at a time, reachable as UiSystem::Current(). Without one, the UI still draws and lays
// itself out when drawn, but nothing receives the pointer and scroll rects stand still.
//
// Routing, one pointer (see PointerHandlers.h for who receives what):
//   press     the topmost graphic catching taps under the pointer picks the press target and
//             the drag target; they get OnPointerDown and OnInitializeDrag
//   move      once the pointer is dragThreshold pixels from the press, the drag target gets
//             OnBeginDrag (and a press target other than it gets OnPointerUp, and no click);
//             then OnDrag at every move
//   release   OnPointerUp; OnPointerClick when the release is over the same press target and
//             no drag took the pointer away; OnEndDrag when a drag was under way
// A press on nothing that catches taps reaches no UI component.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Link.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"

namespace Engine {

class Graphic;
struct UiPointerEvent;

class UiSystem : public FrameSystem {
public:
    // Throws std::logic_error when another UiSystem exists.
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system in use, or none.
    static UiSystem* Current();

    // --- settings -------------------------------------------------------------------------
    float dragThreshold = 10.0f;  // screen pixels

    // --- queries --------------------------------------------------------------------------
    // Whether a graphic catching taps lies under the pointer's position now.
    static bool IsPointerOverUi();
    bool IsPointerDown() const { return _down; }
    bool IsDragging() const { return _dragging; }
    SceneObject* PressTarget() const { return _pressTarget.TryGet(); }
    SceneObject* DragTarget() const { return _dragTarget.TryGet(); }

    // --- frame steps ----------------------------------------------------------------------
    void BeforeUpdate() override;     // step 5: the frame's pointer state, routed
    void AfterLateUpdate() override;  // step 10: scroll rects, canvases, changed labels

    // The routing of one pointer, as BeforeUpdate does it from Input (screen pixels).
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);

private:
    UiPointerEvent MakeEvent(glm::vec2 position, glm::vec2 delta) const;
    template <class Handler, class Call>
    void Send(SceneObject* target, UiPointerEvent& event, Call call);

    bool _down = false;
    bool _dragging = false;
    bool _clickable = false;  // the press may still end in a click
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    Link<Graphic> _pressGraphic;
    Link<SceneObject> _pressTarget;
    Link<SceneObject> _dragTarget;
    std::vector<Handle> _handlers;  // scratch, kept so that routing does not allocate
};

}  // namespace Engine
