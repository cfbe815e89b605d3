/*
 * Turns the state of one pointer into calls on the handler components of UI objects, and after the
 * late hooks steps scroll rects, lays out canvases and refreshes labels. A press raycasts and
 * links its press and drag targets; moves and the release go to those links, whatever lies under
 * the pointer by then, and a second raycast at release decides the click. Handlers may destroy
 * objects or components, so targets are resolved again between calls.
 */
#include "engine/ui/UiSystem.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
namespace {

UiSystem* g_system = nullptr;

template <class... Handlers>
bool Handles(const SceneObject& o) {
    // Disabled components do not count, so a search up the parents passes over an object whose
    // handlers are all off.
    for (const auto& c : o.Components())
        if (c->IsActiveAndEnabled() && (... || (dynamic_cast<Handlers*>(c.get()) != nullptr)))
            return true;
    return false;
}

// The first object from `from` up the parent chain with an active, enabled handler.
template <class... Handlers>
SceneObject* FirstUp(SceneObject* from) {
    // Starts at the hit object itself; a null start gives null.
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
        if (Handles<Handlers...>(t->Owner())) return &t->Owner();
    return nullptr;
}

SceneObject* PressTargetOf(SceneObject* hit) {
    // One of the three interfaces is enough to take the press: an object that has only OnPointerUp
    // keeps it from a click handler further up.
    return FirstUp<IPointerDownHandler, IPointerUpHandler, IPointerClickHandler>(hit);
}

SceneObject* DragTargetOf(SceneObject* hit) {
    return FirstUp<IInitializeDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler>(hit);
}

}  // namespace

UiSystem::UiSystem() {
    // Thrown before g_system is touched; the destructor does not run for a failed construction, so
    // the existing system stays current.
    if (g_system) throw std::logic_error("a UiSystem exists already");
    g_system = this;
    _handlers.reserve(8);
}

UiSystem::~UiSystem() {
    if (g_system == this) g_system = nullptr;
}

UiSystem* UiSystem::Current() {
    return g_system;
}

bool UiSystem::IsPointerOverUi() {
    return Canvas::RaycastAll(Input::PointerPosition()) != nullptr;
}

// --- frame steps ----------------------------------------------------------------------------

void UiSystem::BeforeUpdate() {
    const glm::vec2 position = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        if (_down) PointerUp(_lastPosition);  // a release we never saw
        PointerDown(position);
    } else if (_down && (Input::GetPointer() || Input::GetPointerUp())) {
        PointerMove(position);
    }
    // Not an else: a press and release within one frame run both PointerDown and PointerUp, so a
    // quick tap still clicks.
    if (Input::GetPointerUp()) PointerUp(position);
}

void UiSystem::AfterLateUpdate() {
    const float dt = Time::UnscaledDeltaTime();
    // By index: a step may enable or disable others.
    const auto& scrolls = ScrollRect::All();
    for (std::size_t i = 0; i < scrolls.size(); ++i) {
        ScrollRect* s = scrolls[i];
        GuardedCall(*s, "Step", [&] { s->Step(dt); });
    }
    const auto& canvases = Canvas::All();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        GuardedCall(*c, "Layout", [&] { c->Layout(); });
    }
    // Last, so that labels changed by the scroll steps or canvas layouts are refreshed in the same
    // frame.
    TextLabel::RefreshChanged();
}

// --- routing --------------------------------------------------------------------------------

UiPointerEvent UiSystem::MakeEvent(glm::vec2 position, glm::vec2 delta) const {
    UiPointerEvent e;
    e.position = position;
    e.delta = delta;
    e.pressPosition = _pressPosition;
    e.dragging = _dragging;
    e.pressGraphic = _pressGraphic.TryGet();
    e.pressTarget = _pressTarget.TryGet();
    e.dragTarget = _dragTarget.TryGet();
    return e;
}

template <class Handler, class Call>
void UiSystem::Send(SceneObject* target, UiPointerEvent& event, Call call) {
    // Callers pass a resolved link straight in; null means there is nobody to tell.
    if (!target) return;
    // Handles first: a handler may add, remove or destroy components.
    _handlers.clear();
    for (const auto& c : target->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
            _handlers.push_back(c->GetHandle());
    for (std::size_t i = 0; i < _handlers.size(); ++i) {
        auto* c = static_cast<Component*>(Entity::Resolve(_handlers[i]));
        // An earlier handler of this same event may have destroyed or disabled this component.
        if (!c || !c->IsActiveAndEnabled()) continue;
        GuardedCall(*c, "pointer notification", [&] { call(*dynamic_cast<Handler*>(c), event); });
    }
}

void UiSystem::PointerDown(glm::vec2 position) {
    // The press state is set before anything is sent, so handlers that ask IsPointerDown or
    // PressTarget see this press. The target links replace those of the press before.
    _down = true;
    _dragging = false;
    _clickable = true;
    _pressPosition = _lastPosition = position;
    Graphic* hit = Canvas::RaycastAll(position);
    SceneObject* object = hit ? &hit->Owner() : nullptr;
    _pressGraphic = hit;
    _pressTarget = PressTargetOf(object);
    _dragTarget = DragTargetOf(object);
    UiPointerEvent e = MakeEvent(position, glm::vec2(0.0f));
    Send<IPointerDownHandler>(
        _pressTarget.TryGet(), e,
        [](IPointerDownHandler& h, UiPointerEvent& ev) { h.OnPointerDown(ev); });
    // Resolved only now, since OnPointerDown may have destroyed the object. Both calls share one
    // event, so a change the first makes to it reaches the second.
    Send<IInitializeDragHandler>(
        _dragTarget.TryGet(), e,
        [](IInitializeDragHandler& h, UiPointerEvent& ev) { h.OnInitializeDrag(ev); });
}

void UiSystem::PointerMove(glm::vec2 position) {
    if (!_down || position == _lastPosition) return;
    const glm::vec2 delta = position - _lastPosition;
    _lastPosition = position;
    SceneObject* drag = _dragTarget.TryGet();
    // Without a drag target no drag starts, so the press can still click however far the pointer
    // wanders, if it comes back for the release.
    if (!drag) return;
    // Measured from the press, not from the last move: steps of 6 and then 5 pixels in one
    // direction make 11 and pass a threshold of 10.
    if (!_dragging && glm::length(position - _pressPosition) >= dragThreshold) {
        _dragging = true;
        UiPointerEvent e = MakeEvent(position, delta);
        Send<IBeginDragHandler>(
            drag, e, [](IBeginDragHandler& h, UiPointerEvent& ev) { h.OnBeginDrag(ev); });
        // The drag takes the pointer from a press target of its own: no click for it.
        SceneObject* press = _pressTarget.TryGet();
        // An object that is both press and drag target keeps its press, and may get a click after
        // the drag.
        if (press && press != drag) {
            Send<IPointerUpHandler>(
                press, e, [](IPointerUpHandler& h, UiPointerEvent& ev) { h.OnPointerUp(ev); });
            // Cleared so that PointerUp does not send a second OnPointerUp.
            _pressTarget = nullptr;
            _clickable = false;
        }
    }
    // The move that starts the drag also gets OnDrag, with the same delta. The event is made anew
    // because the press target may have been dropped above.
    if (_dragging) {
        UiPointerEvent e = MakeEvent(position, delta);
        Send<IDragHandler>(_dragTarget.TryGet(), e,
                           [](IDragHandler& h, UiPointerEvent& ev) { h.OnDrag(ev); });
    }
}

void UiSystem::PointerUp(glm::vec2 position) {
    if (!_down) return;
    // Delivers the last stretch first; if it crosses the threshold, the drag can still take the
    // click away.
    PointerMove(position);
    UiPointerEvent e = MakeEvent(position, glm::vec2(0.0f));
    if (SceneObject* press = _pressTarget.TryGet()) {
        Send<IPointerUpHandler>(
            press, e, [](IPointerUpHandler& h, UiPointerEvent& ev) { h.OnPointerUp(ev); });
        Graphic* hit = Canvas::RaycastAll(position);
        // Compares targets, not graphics: a press on one graphic of a button and a release on
        // another still click.
        if (_clickable && PressTargetOf(hit ? &hit->Owner() : nullptr) == press)
            Send<IPointerClickHandler>(press, e, [](IPointerClickHandler& h, UiPointerEvent& ev) {
                h.OnPointerClick(ev);
            });
    }
    if (_dragging)
        Send<IEndDragHandler>(_dragTarget.TryGet(), e,
                              [](IEndDragHandler& h, UiPointerEvent& ev) { h.OnEndDrag(ev); });
    // Cleared only after the sends, so that handlers of the release still see the drag and its
    // targets.
    _down = false;
    _dragging = false;
    _clickable = false;
    _pressGraphic = nullptr;
    _pressTarget = nullptr;
    _dragTarget = nullptr;
}

}  // namespace Engine
