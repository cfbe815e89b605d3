// Sweep and prune: finds the pairs of bounding boxes that overlap along all three axes, for
// pairs in which at least one side moves with a body (the only pairs that can report).
// Boxes are kept sorted by their low end along one axis, in two lists: those with a body and
// the rest. Bodies are swept against each other, and each body looks up the others that can
// reach it by binary search, so the static content costs one pass per step however densely
// it is packed. The orders are kept from step to step (an insertion sort of nearly sorted
// lists). Owns only index lists; the proxies are the caller's, and must keep their slots
// between calls unless Invalidate is called.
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

    // The proxy list changed membership: the next Update sorts from scratch.
    void Invalidate() { _valid = false; }

    // Calls onCandidate(i, j) (proxy indexes) for every pair whose bounds overlap, that has at
    // least one trigger and at least one body, and whose sides belong to different objects
    // and bodies. Allocates nothing once its lists have reached their sizes.
    template <class F>
    void Update(const std::vector<Proxy>& proxies, F&& onCandidate);

    int Axis() const { return _axis; }

private:
    void Prepare(const std::vector<Proxy>& proxies);
    void SortList(std::vector<std::uint32_t>& list, const std::vector<Proxy>& proxies) const;

    std::vector<std::uint32_t> _bodies;  // proxies with a body, by low end on the axis
    std::vector<std::uint32_t> _others;  // the rest, the same way
    std::vector<std::uint8_t> _hasBody;  // per proxy, as sorted into the lists
    float _longestOther = 0.0f;          // longest extent of _others along the axis
    int _axis = 0;
    bool _valid = false;
};

template <class F>
void Broadphase::Update(const std::vector<Proxy>& proxies, F&& onCandidate) {
    Prepare(proxies);
    const int axis = _axis, o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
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

    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        const Proxy& a = proxies[_bodies[i]];
        // Bodies among themselves: a plain sweep.
        for (std::size_t j = i + 1; j < _bodies.size(); ++j) {
            const Proxy& b = proxies[_bodies[j]];
            if (b.bounds.min[axis] > a.bounds.max[axis]) break;
            check(_bodies[i], _bodies[j]);
        }
        // The rest: only those starting within reach can overlap.
        const float from = a.bounds.min[axis] - _longestOther;
        auto k = std::lower_bound(
            _others.begin(), _others.end(), from,
            [&](std::uint32_t o, float v) { return proxies[o].bounds.min[axis] < v; });
        for (; k != _others.end(); ++k) {
            const Proxy& b = proxies[*k];
            if (b.bounds.min[axis] > a.bounds.max[axis]) break;
            if (b.bounds.max[axis] < a.bounds.min[axis]) continue;
            check(_bodies[i], *k);
        }
    }
}

}  // namespace Engine
