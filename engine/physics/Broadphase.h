// Sweep and prune: finds the pairs of bounding boxes that overlap along all three axes, for
// pairs in which at least one side moves with a body (the only pairs that can report).
// Boxes are kept sorted by their low end along one axis, in two lists: those with a body and
// the rest ("static", although a static box may be moved by its transform). Bodies are swept
// against each other, and each body looks up the statics that can reach it by binary search,
// so a step costs what the bodies meet, however many statics there are. The orders are kept
// from step to step: bodies by an insertion sort of their nearly sorted list, statics by
// moving only those the caller reports as moved. Bounds that are not finite are kept out of both
// lists, so they pair with nothing and cannot upset the order the others are found by. Owns
// only index lists; the proxies are the caller's, and must keep their slots between calls
// unless Invalidate is called.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Shapes.h"

namespace Engine {

class Broadphase {
public:
    struct Proxy {
        Aabb bounds;
        Handle body;    // colliders of one body never pair (none: no body)
        Handle object;  // nor do colliders of one object
        bool trigger = false;
    };

    // The proxy list changed membership, or a proxy gained or lost its body: the next Update
    // sorts from scratch (and picks its axis again).
    void Invalidate() { _valid = false; }
    // The bounds of this proxy changed since the last Update (every proxy, body or not).
    void Moved(std::uint32_t proxy);

    // Calls onCandidate(i, j) (proxy indexes) for every pair whose bounds are finite and
    // overlap, that has at least one trigger and at least one body, and whose sides belong to
    // different objects and bodies. Allocates nothing once its lists have reached their sizes.
    template <class F>
    void Update(const std::vector<Proxy>& proxies, F&& onCandidate);

    int Axis() const { return _axis; }
    // Room for this many proxies, so that sorting them from scratch allocates nothing.
    void Reserve(std::size_t proxies);

private:
    // Bounds as two vectors of four lanes (the fourth 0 at both ends), so that a static is
    // told apart from a body on all three axes by two comparisons.
    struct PackedBounds {
        using Lanes = float __attribute__((vector_size(16)));
        Lanes min, max;
        static PackedBounds Of(const Aabb& b) {
            return {Lanes{b.min.x, b.min.y, b.min.z, 0.0f}, Lanes{b.max.x, b.max.y, b.max.z, 0.0f}};
        }
    };

    template <int axis, class F>
    void Sweep(const std::vector<Proxy>& proxies, F& onCandidate);
    void Prepare(const std::vector<Proxy>& proxies);
    void Rebuild(const std::vector<Proxy>& proxies);
    void SortBodies(const std::vector<Proxy>& proxies);
    void MoveStatic(std::uint32_t proxy, const std::vector<Proxy>& proxies);
    void MeasureLongestStatic(const std::vector<Proxy>& proxies);

    // Where the statics that can reach a body start: from its place at the last step (a body
    // moves past few statics in one), else by binary search.
    std::size_t FirstReaching(std::size_t body, float from);  // body: its place in _bodies

    std::vector<std::uint32_t> _bodies;      // proxies with a body, by low end on the axis
    std::vector<PackedBounds> _bodyBoxes;    // their bounds, in the same order (read in a row)
    std::vector<std::uint32_t> _statics;     // the rest, the same way
    std::vector<float> _staticLows;          // their low ends, in the same order
    std::vector<PackedBounds> _staticBoxes;  // their bounds, in the same order (read in a row)
    std::vector<std::uint32_t> _hint;        // per body, in the same order: its last FirstReaching
    std::vector<float> _sortedLow;           // per proxy: the low end it is sorted by
    std::vector<std::uint8_t> _moved;        // per proxy: reported moved since the last Update
    std::vector<std::uint8_t> _listed;       // per proxy: finite at the last sort, so in a list
    std::vector<std::uint32_t> _movedList;
    std::vector<float> _lows, _highs;  // scratch of choosing the axis
    float _longestStatic = 0.0f;       // longest extent of a static along the axis
    int _axis = 0;
    bool _valid = false;
};

template <class F>
void Broadphase::Update(const std::vector<Proxy>& proxies, F&& onCandidate) {
    Prepare(proxies);
    // The axis as a constant: the bounds are then read at fixed offsets in the inner loops.
    switch (_axis) {
        case 0:
            Sweep<0>(proxies, onCandidate);
            break;
        case 1:
            Sweep<1>(proxies, onCandidate);
            break;
        default:
            Sweep<2>(proxies, onCandidate);
            break;
    }
}

template <int axis, class F>
void Broadphase::Sweep(const std::vector<Proxy>& proxies, F& onCandidate) {
    constexpr int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
    auto check = [&](std::uint32_t i, std::uint32_t j) {
        const Proxy& a = proxies[i];
        const Proxy& b = proxies[j];
        if (!a.trigger && !b.trigger) return;
        if (a.object == b.object || (!a.body.IsNone() && a.body == b.body)) return;
        if (a.bounds.min[o1] > b.bounds.max[o1] || b.bounds.min[o1] > a.bounds.max[o1] ||
            a.bounds.min[o2] > b.bounds.max[o2] || b.bounds.min[o2] > a.bounds.max[o2])
            return;
        onCandidate(i, j);
    };

    // Bounds are read in a row from the sorted copies; the proxies only for a pair whose
    // bounds overlap.
    // The lists stand still during the sweep (candidates only read them).
    using Wide = std::uint64_t __attribute__((vector_size(16)));
    const PackedBounds* bodies = _bodyBoxes.data();
    const PackedBounds* statics = _staticBoxes.data();
    const std::size_t bodyCount = _bodyBoxes.size(), staticCount = _staticBoxes.size();
    for (std::size_t i = 0; i < bodyCount; ++i) {
        const PackedBounds box = bodies[i];
        // Bodies among themselves: a plain sweep.
        for (std::size_t j = i + 1; j < bodyCount; ++j) {
            if (bodies[j].min[axis] > box.max[axis]) break;
            check(_bodies[i], _bodies[j]);
        }
        // The statics: only those starting within reach can overlap.
        for (std::size_t k = FirstReaching(i, box.min[axis] - _longestStatic); k < staticCount;
             ++k) {
            const PackedBounds& b = statics[k];
            const auto beyond = b.min > box.max;  // a lane is all ones where it holds
            if (beyond[axis]) break;
            const Wide apart = reinterpret_cast<Wide>(beyond | (box.min > b.max));
            if (apart[0] | apart[1]) continue;
            check(_bodies[i], _statics[k]);
        }
    }
}

}  // namespace Engine
