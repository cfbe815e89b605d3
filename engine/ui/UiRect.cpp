#include "engine/ui/UiRect.h"

#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

// Visits the rectangles whose layout hangs on this one: children with a UiRect, and theirs.
template <class F>
void ForEachRectBelow(const Transform& t, F&& visit) {
    for (Transform* child : t.Children())
        if (UiRect* r = UiRect::Of(child->Owner())) {
            visit(*r);
            ForEachRectBelow(*child, visit);
        }
}

// Graphics that size themselves by the rectangle (text labels) hear of a new size.
void TellGraphics(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->OnRectResized();
}

// Goes depth first, placing a child before its own children. An object without a UiRect ends its
// branch: rectangles under it have a parent of size 0, so nothing here can change their layout.
void SyncBelow(UiRect& rect) {
    const glm::vec2 size = rect.Size();
    const glm::vec2 pivot = rect.Pivot();
    for (Transform* child : rect.GetTransform().Children())
        if (UiRect* r = UiRect::Of(child->Owner())) {
            r->SyncTransform(size, pivot);
            TellGraphics(r->Owner());
            SyncBelow(*r);
        }
}

}  // namespace

UiRect* UiRect::Of(const SceneObject& object) {
    // By the type's identity: type_info's == compares the names with strcmp, and this runs
    // for every rectangle's parent in every layout. The class is final and only the engine,
    // linked once into the program, makes one, so its type_info is one object.
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        if (&typeid(component) == &typeid(UiRect)) return static_cast<UiRect*>(c.get());
    }
    return nullptr;
}

void UiRect::Register(TypeRegistry& registry) {
    registry.Register<UiRect>("Engine.UiRect")
        .Field("anchorMin", &UiRect::_anchorMin)
        .Field("anchorMax", &UiRect::_anchorMax)
        .Field("pivot", &UiRect::_pivot)
        .Field("sizeDelta", &UiRect::_sizeDelta)
        .Field("anchoredPosition", &UiRect::_anchoredPosition);
}

void UiRect::Awake() {
    // If nothing has synced yet there is no record to compare with, so the anchored position wins
    // over whatever x and y the transform holds.
    SyncTransform();
}

// --- layout terms ---------------------------------------------------------------------------

template <class F>
void UiRect::ChangeLayout(F&& change) {
    const glm::vec2 sizeBefore = Size();
    const glm::vec2 pivotBefore = _pivot;
    // Children's anchored positions must be read against the old layout.
    AdoptTransformMove();
    // Example: a child anchored at 0.5 in a parent 100 wide with pivot 0 was moved to x 70, so its
    // anchored x is 70 - 50 = 20. Read after the parent grew to 200, it would come out as 70 - 100
    // = -30.
    ForEachRectBelow(GetTransform(), [](UiRect& r) { r.AdoptTransformMove(); });
    change();
    SyncTransform();
    // Children's local positions depend on this rectangle's size and pivot alone. When only its
    // place changed, they follow through the transform hierarchy and need no sync.
    if (Size() != sizeBefore || _pivot != pivotBefore) {
        TellGraphics(Owner());
        SyncBelow(*this);
    }
}

void UiRect::SetAnchorMin(glm::vec2 anchor) {
    ChangeLayout([&] { _anchorMin = anchor; });
}

void UiRect::SetAnchorMax(glm::vec2 anchor) {
    ChangeLayout([&] { _anchorMax = anchor; });
}

void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
    ChangeLayout([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}

void UiRect::SetPivot(glm::vec2 pivot) {
    ChangeLayout([&] { _pivot = pivot; });
}

void UiRect::SetSizeDelta(glm::vec2 delta) {
    ChangeLayout([&] { _sizeDelta = delta; });
}

void UiRect::SetSize(glm::vec2 size) {
    // Example: with anchors 0 and 1 in a parent 300 wide, the span is 300, so a width of 280 gives
    // a delta of -20.
    const glm::vec2 span = (_anchorMax - _anchorMin) * ParentFrame().size;
    SetSizeDelta(size - span);
}

glm::vec2 UiRect::AnchoredPosition() const {
    AdoptTransformMove();
    return _anchoredPosition;
}

void UiRect::SetAnchoredPosition(glm::vec2 position) {
    AdoptTransformMove();  // so that the sync below does not read our own write as a move
    _anchoredPosition = position;
    SyncTransform();
}

// --- results --------------------------------------------------------------------------------

UiRect* UiRect::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? Of(parent->Owner()) : nullptr;
}

UiRect::Frame UiRect::ParentFrame() const {
    // Size() asks the parent's own ParentFrame, so this climbs until an object has no parent
    // UiRect, and its cost grows with the depth.
    if (const UiRect* parent = ParentRect()) return {parent->Size(), parent->_pivot};
    return {glm::vec2(0.0f), glm::vec2(0.0f)};
}

glm::vec2 UiRect::ReferenceIn(Frame parent) const {
    // Example on one axis: parent size 200 with pivot 0.5 starts at -100; anchors 0.25 and 0.75
    // lie at -50 and 50; an own pivot of 0 picks -50, and a pivot of 0.5 picks 0.
    const glm::vec2 parentMin = -parent.pivot * parent.size;
    const glm::vec2 low = parentMin + _anchorMin * parent.size;
    const glm::vec2 high = parentMin + _anchorMax * parent.size;
    return low + (high - low) * _pivot;
}

glm::vec2 UiRect::Size() const {
    return (_anchorMax - _anchorMin) * ParentFrame().size + _sizeDelta;
}

Rect UiRect::GetRect() const {
    const glm::vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

glm::vec2 UiRect::AnchorReference() const {
    return ReferenceIn(ParentFrame());
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
    const Rect r = GetRect();
    const glm::mat4 m = GetTransform().LocalToWorld();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.YMax()), at(r.XMax(), r.YMax()), at(r.XMax(), r.y)};
}

// --- syncing with the transform -------------------------------------------------------------

void UiRect::AdoptTransformMove() const {
    // Before the first sync there is no record, so a difference would not mean a move.
    if (!_synced) return;
    const Transform& t = GetTransform();
    if (t.Version() == _syncedVersion) return;
    const glm::vec2 local(t.LocalPosition());
    // The version can differ while x and y do not; the anchored position is then left as it is.
    if (local != _syncedLocal) {
        _anchoredPosition = local - AnchorReference();
        _syncedLocal = local;
    }
    // Version and parent are recorded before the calls below, so a graphic that reads the anchored
    // position from OnRectResized returns at the version test instead of entering here again.
    _syncedVersion = t.Version();
    if (t.Parent() != _syncedParent) {
        // A new parent may give this rectangle a new size, and so its children new places.
        _syncedParent = t.Parent();
        UiRect& self = const_cast<UiRect&>(*this);
        TellGraphics(Owner());
        SyncBelow(self);
    }
}

void UiRect::SyncTransform(glm::vec2 parentSize, glm::vec2 parentPivot) {
    AdoptTransformMove();
    Transform& t = GetTransform();
    const glm::vec2 want = ReferenceIn({parentSize, parentPivot}) + _anchoredPosition;
    const glm::vec3 local = t.LocalPosition();
    if (!_synced || local.x != want.x || local.y != want.y)
        t.SetLocalPosition({want.x, want.y, local.z});
    _synced = true;
    // Read after the write, so that the record covers it and the next AdoptTransformMove returns
    // early.
    _syncedVersion = t.Version();
    _syncedLocal = want;
    _syncedParent = t.Parent();
}

void UiRect::SyncTransform() {
    const Frame parent = ParentFrame();
    SyncTransform(parent.size, parent.pivot);
}

}  // namespace Engine
