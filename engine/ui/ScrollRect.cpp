/*
 * Moves a content rectangle from two sides: drag notifications place it by the pointer, and Step
 * coasts or springs it and measures its speed. Both use OffsetAfter to learn how far a move would
 * leave the content from the view's edges, and both apply the result through MoveContent, which
 * leaves switched-off axes alone. Positions and edges are in the space of the content's parent. A
 * drag works from the start points saved by OnBeginDrag, and the velocity Step builds up during it
 * carries the content on after OnEndDrag.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSpace.h"

namespace Engine {
namespace {

constexpr float EdgeSlack = 0.001f;  // below this the content counts as at its edge
constexpr float RestSpeed = 1.0f;    // slower than this (units per second) is standing still

// A critically damped spring from `current` to `target` that takes about `time` seconds and
// never overshoots; `velocity` is carried between calls.
float SpringTo(float current, float target, float& velocity, float time, float dt) {
    time = std::max(time, 1e-4f);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // Approximates exp(-x). With time 0.1 and dt 0.016, x is 0.32 and decay about 0.726, so
    // content at rest 100 units from its target is about 96 away after the step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (next > target)) {  // would pass the target
        next = target;
        velocity = 0.0f;
    }
    return next;
}

// How far a drag past an edge shows: half of it at first, never more than half the view.
float Resist(float beyond, float viewSize) {
    // In a 400-unit view, 100 beyond shows as 40 and 400 beyond as 100, nearing 200 at the limit.
    // The sign of `beyond` is kept.
    return beyond * 0.5f / (1.0f + std::abs(beyond) / std::max(viewSize, 1.0f));
}

Rect BoundsOf(const glm::mat4& m, const Rect& r) {
    // All four corners are needed: once turned, a rectangle's extremes need not come from its Min
    // and Max.
    const glm::vec2 corners[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& c : corners) {
        const glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void ScrollRect::Register(TypeRegistry& registry) {
    registry.Register<ScrollRect>("Engine.ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Optional()
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

ScrollRect::~ScrollRect() {
    EnabledList<ScrollRect>::Leave(_listSlot);
}
void ScrollRect::OnEnable() {
    EnabledList<ScrollRect>::Join(*this, _listSlot);
}
void ScrollRect::OnDisable() {
    EnabledList<ScrollRect>::Leave(_listSlot);
    // Ends a drag cut off by disabling, so that OnDrag does nothing until a new OnBeginDrag.
    _dragging = false;
}
const std::vector<ScrollRect*>& ScrollRect::All() {
    return EnabledList<ScrollRect>::Listed();
}

UiRect* ScrollRect::ViewRect() const {
    if (UiRect* v = viewport.TryGet()) return v;
    return GetComponent<UiRect>();
}

// --- geometry -------------------------------------------------------------------------------

bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    const UiRect* c = content.TryGet();
    const UiRect* v = ViewRect();
    if (!c || !v) return false;
    const Transform* parent = c->GetTransform().Parent();
    contentBounds = BoundsOf(LocalMatrix(c->GetTransform()), c->GetRect());
    // The view's rectangle is already in its own space, which here is the content's parent space;
    // otherwise it goes there by way of the world.
    if (parent == &v->GetTransform()) {
        view = v->GetRect();
    } else {
        const glm::mat4 toParent = parent ? glm::inverse(parent->LocalToWorld()) : glm::mat4(1.0f);
        view = BoundsOf(toParent * v->GetTransform().LocalToWorld(), v->GetRect());
    }
    return true;
}

glm::vec2 ScrollRect::OffsetAfter(glm::vec2 move) const {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return glm::vec2(0.0f);
    const glm::vec2 pivot = content->Pivot();
    glm::vec2 offset(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) continue;
        float lo = bounds.Min()[axis] + move[axis], hi = bounds.Max()[axis] + move[axis];
        const float viewLo = view.Min()[axis], viewHi = view.Max()[axis];
        const float extra = (viewHi - viewLo) - (hi - lo);
        // Widens the range to the view's size, split by the pivot: content from 20 to 80 in a view
        // from 0 to 100 with pivot 1 becomes -20 to 80, so the offset is 20 and the content ends
        // at 100.
        if (extra > 0.0f) {  // smaller than the view: it keeps the place its pivot gives it
            lo -= extra * pivot[axis];
            hi += extra * (1.0f - pivot[axis]);
        }
        // The range is now at least as large as the view, so a gap can open on one side at most.
        if (lo > viewLo + EdgeSlack)
            offset[axis] = viewLo - lo;
        else if (hi < viewHi - EdgeSlack)
            offset[axis] = viewHi - hi;
    }
    return offset;
}

glm::vec2 ScrollRect::EdgeOffset() const {
    if (movementType == ScrollMovement::Unrestricted) return glm::vec2(0.0f);
    return OffsetAfter(glm::vec2(0.0f));
}

bool ScrollRect::PointerInContentParent(glm::vec2 screen, glm::vec2& local) const {
    const UiRect* c = content.TryGet();
    if (!c) return false;
    const Canvas* canvas = Canvas::RootOf(Owner());
    UiSpace space;
    if (!canvas || !canvas->Space(space)) return false;
    const Transform* parent = c->GetTransform().Parent();
    return space.ToLocal(parent ? parent->LocalToWorld() : glm::mat4(1.0f), screen, local);
}

void ScrollRect::MoveContent(glm::vec2 position) {
    UiRect* c = content.TryGet();
    if (!c) return;
    const glm::vec2 now = c->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

// --- pointer --------------------------------------------------------------------------------

void ScrollRect::OnInitializeDrag(UiPointerEvent&) {
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(UiPointerEvent& event) {
    if (!IsActiveAndEnabled() || !content) return;
    if (!PointerInContentParent(event.position, _pointerStart)) return;
    _contentStart = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(UiPointerEvent& event) {
    if (!_dragging || !content) return;
    glm::vec2 pointer;
    if (!PointerInContentParent(event.position, pointer)) return;
    // Worked out from the start of the drag, not by adding up moves, so resistance already shown
    // is not applied again.
    glm::vec2 position = _contentStart + (pointer - _pointerStart);
    if (movementType != ScrollMovement::Unrestricted) {
        const glm::vec2 offset = OffsetAfter(position - content->AnchoredPosition());
        Rect view, bounds;
        // If this fails, OffsetAfter has returned zero for the same reason, and the loop below
        // does not read `view`.
        Bounds(view, bounds);
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] == 0.0f) continue;
            // `edge` is where the content just meets the view, and -offset is how far the pointer
            // pulls beyond it: an offset of -100 in a 400-unit view gives edge + 40.
            const float edge = position[axis] + offset[axis];
            position[axis] =
                movementType == ScrollMovement::Clamped
                    ? edge
                    : edge + Resist(-offset[axis], view.Max()[axis] - view.Min()[axis]);
        }
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(UiPointerEvent&) {
    _dragging = false;
}

// --- motion ---------------------------------------------------------------------------------

void ScrollRect::Step(float dt) {
    UiRect* c = content.TryGet();
    if (!c || dt <= 0.0f) return;
    const glm::vec2 now = c->AnchoredPosition();
    if (_dragging) {
        // The velocity of a drag is the pointer's, smoothed over about a tenth of a second.
        const glm::vec2 measured = _hasPrevious ? (now - _previousPosition) / dt : glm::vec2(0.0f);
        // A dt of 0.016 closes 16% of the gap; from 0.1 up, the limit of 1 takes the measured
        // speed whole instead of passing it.
        _velocity += (measured - _velocity) * std::min(1.0f, dt * 10.0f);
    } else {
        const glm::vec2 offset = EdgeOffset();
        // The offset counts even at zero velocity, so resting content is brought back when a
        // change of size leaves it off the edges.
        if (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f)) {
            glm::vec2 position = now;
            for (int axis = 0; axis < 2; ++axis) {
                float& v = _velocity[axis];
                if (!AxisOn(axis)) {
                    v = 0.0f;
                } else if (movementType == ScrollMovement::Elastic && offset[axis] != 0.0f) {
                    // The velocity goes in and out through `v`, so content flung past an edge runs
                    // on a little before it turns back.
                    position[axis] =
                        SpringTo(now[axis], now[axis] + offset[axis], v, elasticity, dt);
                    if (std::abs(v) < RestSpeed) v = 0.0f;
                } else if (inertia) {
                    // The power makes the slowing independent of step length: at 0.135, a speed of
                    // 1000 is 135 after one second, however many steps that took.
                    v *= std::pow(decelerationRate, dt);
                    // Decay by a factor only creeps towards zero; clearing a small speed lets the
                    // test above skip content at rest.
                    if (std::abs(v) < RestSpeed) v = 0.0f;
                    position[axis] += v * dt;
                } else {
                    v = 0.0f;
                }
            }
            if (movementType == ScrollMovement::Clamped) {
                // Tested on the wanted position before it is applied, so a long step cannot carry
                // the content past the edge.
                const glm::vec2 clamp = OffsetAfter(position - now);
                position += clamp;
                for (int axis = 0; axis < 2; ++axis)
                    if (clamp[axis] != 0.0f) _velocity[axis] = 0.0f;  // stopped by the edge
            }
            MoveContent(position);
        }
    }
    // Read after MoveContent, so the next Step measures just what a drag did in between. It is
    // kept up without a drag too, which gives a new drag's first step a position to compare with.
    _previousPosition = c->AnchoredPosition();
    _hasPrevious = true;
}

}  // namespace Engine
