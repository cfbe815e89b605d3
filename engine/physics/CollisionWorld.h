// The collision world: every collider that is active and enabled, their world shapes kept in
// step with the transforms (only those whose chain moved are visited: each collider watches
// its transform), the overlapping pairs that report as trigger pairs, and ray queries. One per
// world (a part of the World, made on first use), used from the main thread. Colliders join and
// leave it themselves (enable, disable, destruction); it holds non-owning pointers to them only
// while they are in it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/TransformWatch.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

// Two colliders by handle, `first` the lower handle, so that a pair has one spelling.
struct ColliderPair {
    Handle first;
    Handle second;

    static ColliderPair Of(Handle a, Handle b);
    friend bool operator==(const ColliderPair&, const ColliderPair&) = default;
    // By handle (index, then generation), first sides first; inline, as the pairs of every
    // step are sorted with it.
    friend bool operator<(const ColliderPair& l, const ColliderPair& r) {
        if (l.first != r.first) return Key(l.first) < Key(r.first);
        return Key(l.second) < Key(r.second);
    }

private:
    static std::uint64_t Key(Handle h) { return (std::uint64_t{h.index} << 32) | h.generation; }
};

class CollisionWorld {
public:
    // The current world's collision world; throws std::logic_error when no world exists.
    static CollisionWorld& Current();
    // The current world's, if both exist.
    static CollisionWorld* TryCurrent();

    // --- bodies -----------------------------------------------------------------------------
    // Bumped whenever a body joins or leaves (enable, disable, destruction), so colliders
    // know when to look for theirs again.
    std::uint64_t BodyEpoch() const { return _bodyEpoch; }
    void OnBodiesChanged() { ++_bodyEpoch; }

    // --- membership (colliders call these) --------------------------------------------------
    CollisionWorld() = default;
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;
    void Add(Collider& collider);
    void Remove(Collider& collider);  // nothing happens for a collider that is not in
    // Its fields changed: read them again at the next sync.
    void MarkChanged(Collider& collider);
    // The colliders in the world, in no particular order (transient).
    const std::vector<Collider*>& Colliders() const { return _colliders; }

    // --- queries ----------------------------------------------------------------------------
    // Brings every shape up to date with the transforms; colliders whose parent chain did
    // not move (and whose fields were not marked changed) are not visited.
    void Sync();
    // Syncs, then fills `out` (cleared first) with the overlapping pairs that have at least
    // one trigger and at least one body, sorted. Allocates nothing once `out` has grown.
    void FindTriggerPairs(std::vector<ColliderPair>& out);
    // Syncs, then finds the nearest collider on a layer of `layerMask` that the ray enters
    // within maxDistance; triggers count when hitTriggers. `direction` need not be unit length
    // (a zero direction hits nothing).
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                 bool hitTriggers, RaycastHit& hit);

private:
    void Update(Collider& collider);
    void Reserve(std::size_t colliders);
    void FillLastPairs(const std::vector<ColliderPair>& pairs);
    bool HadPair(const ColliderPair& pair) const;  // in the last FindTriggerPairs' table

    std::vector<Collider*> _colliders;
    std::vector<Broadphase::Proxy> _proxies;  // same slots as _colliders
    // Same slots: the colliders' handles, so that a candidate pair is named without reading
    // the colliders themselves (scattered in the heap; most pairs need nothing else).
    std::vector<Handle> _handles;
    // Same slots: changed since the last FindTriggerPairs (or new), so its pairs are tested.
    std::vector<std::uint8_t> _changed;
    // What the last FindTriggerPairs found, as an open-addressed table with room for twice
    // as many (a candidate whose sides stand as they were is looked up here at every step).
    // A slot counts only when it was filled at the last step, so the table is never cleared.
    struct PairSlot {
        ColliderPair pair;
        std::uint32_t step = 0;
    };
    std::vector<PairSlot> _lastPairs;
    std::uint32_t _lastStep = 0;
    bool _lastPairsValid = false;  // false after any collider joined or left
    Broadphase _broadphase;
    MovedList _moved;                     // colliders whose chain moved, or just joined
    std::vector<TransformWatch*> _taken;  // scratch of Sync
    std::uint64_t _bodyEpoch = 1;
    std::uint64_t _syncedBodyEpoch = 0;
};

}  // namespace Engine
