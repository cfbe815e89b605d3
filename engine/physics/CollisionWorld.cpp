#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace Engine {
namespace {

bool OnLayer(const SceneObject& object, std::uint32_t mask) {
    // The range test comes first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    return object.layer >= 0 && object.layer < 32 && ((mask >> object.layer) & 1u) != 0;
}

// Slab test of a ray against bounds, to skip the exact test for most colliders.
bool RayMayHit(const Aabb& box, glm::vec3 origin, glm::vec3 inverse, float maxDistance) {
    // The stretch of the ray inside all slabs so far. Starting at 0 drops boxes behind the origin:
    // a slab from -4 to -2 seen from 0 along +1 gives t1 = -2, below t0.
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // The ray is parallel to this slab, so only the origin's place counts. Multiplying would
        // give 0 * infinity, a NaN, for an origin lying on a face.
        if (std::isinf(inverse[i])) {
            if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
            continue;
        }
        float a = (box.min[i] - origin[i]) * inverse[i];
        float b = (box.max[i] - origin[i]) * inverse[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// The table's slot for a pair: the two indexes mixed, the high bits kept.
std::size_t TableSlot(const ColliderPair& p, std::size_t mask) {
    const std::uint64_t key = (std::uint64_t{p.first.index} << 32) | p.second.index;
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

// Fills the table with `pairs` (none repeated), at a power of two of at least twice as many
// slots; it grows only at a new high. Slots of earlier steps count as empty.
void CollisionWorld::FillLastPairs(const std::vector<ColliderPair>& pairs) {
    if (++_lastStep == 0) {  // wrapped: forget every step for good
        for (PairSlot& slot : _lastPairs) slot.step = 0;
        _lastStep = 1;
    }
    std::size_t size = std::max<std::size_t>(_lastPairs.size(), 16);
    while (size < 2 * pairs.size()) size *= 2;
    if (size != _lastPairs.size()) _lastPairs.assign(size, PairSlot{});
    const std::size_t mask = size - 1;
    for (const ColliderPair& p : pairs) {
        std::size_t i = TableSlot(p, mask);
        while (_lastPairs[i].step == _lastStep) i = (i + 1) & mask;
        _lastPairs[i] = {p, _lastStep};
    }
}

bool CollisionWorld::HadPair(const ColliderPair& p) const {
    const std::size_t mask = _lastPairs.size() - 1;
    for (std::size_t i = TableSlot(p, mask); _lastPairs[i].step == _lastStep; i = (i + 1) & mask)
        if (_lastPairs[i].pair == p) return true;
    return false;
}

// --- pairs ----------------------------------------------------------------------------------

ColliderPair ColliderPair::Of(Handle a, Handle b) {
    return Key(a) < Key(b) ? ColliderPair{a, b} : ColliderPair{b, a};
}

// --- membership -----------------------------------------------------------------------------

CollisionWorld& CollisionWorld::Current() {
    return World::Current().Part<CollisionWorld>();
}

CollisionWorld* CollisionWorld::TryCurrent() {
    World* world = World::TryCurrent();
    return world ? world->TryPart<CollisionWorld>() : nullptr;
}

CollisionWorld::~CollisionWorld() {
    for (Collider* c : _colliders) {
        // The watch was started with this world's moved list, so it is stopped before that list
        // goes away. With the slot cleared, a later Remove of the collider returns at once.
        c->Stop();
        c->_slot = Collider::NotListed;
    }
}

void CollisionWorld::Add(Collider& collider) {
    if (collider._slot != Collider::NotListed) return;
    // Room for every collider there is: one joining mid-game then allocates nothing.
    if (_colliders.size() == _colliders.capacity())
        Reserve(std::max(_colliders.size() + 1, Collider::LiveCount()));
    collider._slot = _colliders.size();
    _colliders.push_back(&collider);
    _handles.push_back(collider.GetHandle());
    collider.Refresh(_bodyEpoch);
    _proxies.push_back(
        {collider._bounds, collider._bodyKey, collider.Owner().GetHandle(), collider.isTrigger});
    _changed.push_back(1);
    _lastPairsValid = false;
    // Listed at once, so that fields set right after joining are read at the next sync.
    collider.Start(collider.GetTransform(), _moved);
    _broadphase.Invalidate();
}

void CollisionWorld::Reserve(std::size_t colliders) {
    _colliders.reserve(colliders);
    _handles.reserve(colliders);
    _proxies.reserve(colliders);
    _changed.reserve(colliders);
    std::size_t table = 16;
    while (table < 2 * colliders) table *= 2;
    _lastPairs.reserve(table);  // untouched beyond what the pairs need
    _moved.Reserve(colliders);
    _taken.reserve(colliders);
    _broadphase.Reserve(colliders);
}

void CollisionWorld::Remove(Collider& collider) {
    const std::size_t slot = collider._slot;
    if (slot == Collider::NotListed) return;
    collider.Stop();
    Collider* last = _colliders.back();
    _colliders[slot] = last;
    _handles[slot] = _handles.back();
    _proxies[slot] = _proxies.back();
    _changed[slot] = _changed.back();
    last->_slot = slot;
    _colliders.pop_back();
    _handles.pop_back();
    _proxies.pop_back();
    _changed.pop_back();
    _lastPairsValid = false;
    collider._slot = Collider::NotListed;
    _broadphase.Invalidate();
}

void CollisionWorld::MarkChanged(Collider& collider) {
    if (collider._slot != Collider::NotListed) collider.Relist();
}

// --- queries --------------------------------------------------------------------------------

void CollisionWorld::Update(Collider& c) {
    Broadphase::Proxy& p = _proxies[c._slot];
    const bool changed = c.Refresh(_bodyEpoch, &p.bounds);
    if (p.body.IsNone() != c._bodyKey.IsNone())
        _broadphase.Invalidate();  // it moves between the body and static lists
    else if (changed)
        _broadphase.Moved(static_cast<std::uint32_t>(c._slot));
    if (changed || p.body != c._bodyKey || p.trigger != c.isTrigger) _changed[c._slot] = 1;
    p.body = c._bodyKey;
    p.trigger = c.isTrigger;
}

void CollisionWorld::Sync() {
    // A body joined or left: any collider's body may be another now.
    if (_syncedBodyEpoch != _bodyEpoch) {
        _syncedBodyEpoch = _bodyEpoch;
        for (Collider* c : _colliders) Update(*c);
    }
    _moved.Take(_taken);
    // The cast holds because Add starts watches on this list for colliders only. After a full
    // pass, a second visit finds the shape already current.
    for (TransformWatch* w : _taken) Update(static_cast<Collider&>(*w));
}

void CollisionWorld::FindTriggerPairs(std::vector<ColliderPair>& out) {
    out.clear();
    Sync();
    // A pair whose sides are as they were at the last step overlaps as it did then: the
    // exact test is made again only where a side changed (shape, body, trigger flag).
    const bool reuse = _lastPairsValid;
    _broadphase.Update(_proxies, [&](std::uint32_t i, std::uint32_t j) {
        const ColliderPair pair = ColliderPair::Of(_handles[i], _handles[j]);
        if (reuse && !_changed[i] && !_changed[j]) {
            if (HadPair(pair)) out.push_back(pair);
        } else if (ShapesOverlap(_colliders[i]->_shape, _colliders[j]->_shape)) {
            out.push_back(pair);
        }
    });
    // Bodies are swept in order along the axis, which is often the order of their handles too.
    if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
    FillLastPairs(out);
    std::fill(_changed.begin(), _changed.end(), std::uint8_t{0});
    _lastPairsValid = true;
}

bool CollisionWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                             std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 d = direction / length;
    glm::vec3 inverse;  // infinite along axes the ray does not move on
    for (int i = 0; i < 3; ++i)
        inverse[i] = d[i] != 0.0f ? 1.0f / d[i] : std::numeric_limits<float>::infinity();
    Sync();

    bool found = false;
    float nearest = maxDistance;
    for (Collider* c : _colliders) {
        if (c->isTrigger && !hitTriggers) continue;
        if (!OnLayer(c->Owner(), layerMask)) continue;
        if (!c->_bounds.IsFinite()) continue;  // placed nowhere: the exact tests would hit at 0
        if (!RayMayHit(c->_bounds, origin, inverse, nearest)) continue;
        ShapeRayHit h;
        if (!RayShape(c->_shape, origin, d, nearest, h)) continue;
        if (found && h.distance >= nearest) continue;
        found = true;
        nearest = h.distance;
        hit.collider = c;
        hit.distance = h.distance;
        hit.normal = h.normal;
        hit.point = origin + d * h.distance;
    }
    return found;
}

}  // namespace Engine
