#include "engine/physics/Broadphase.h"

namespace Engine {
namespace {

// The axis along which boxes overlap least, counted by their extents on it alone: the fewest
// candidates left to test on the other two. Bodies spend their time at statics (a runner
// stops at its board), so the count is of statics against statics, plus the bodies against
// the statics where they stand now. Made again whenever the lists are sorted from scratch.
int QuietestAxis(const std::vector<Broadphase::Proxy>& proxies, std::vector<float>& lows,
                 std::vector<float>& highs) {
    double best = -1.0;
    int bestAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        lows.clear();
        highs.clear();
        for (const auto& p : proxies)
            if (p.body.IsNone() && p.bounds.IsFinite()) {
                lows.push_back(p.bounds.min[axis]);
                highs.push_back(p.bounds.max[axis]);
            }
        std::sort(lows.begin(), lows.end());
        std::sort(highs.begin(), highs.end());
        // Statics overlapping [lo, hi]: those starting at or before hi, less those ending
        // before lo.
        auto overlapping = [&](float lo, float hi) {
            const auto started = std::upper_bound(lows.begin(), lows.end(), hi) - lows.begin();
            const auto ended = std::lower_bound(highs.begin(), highs.end(), lo) - highs.begin();
            return static_cast<double>(std::max<std::ptrdiff_t>(0, started - ended));
        };
        double candidates = 0.0;
        for (const auto& p : proxies)
            if (p.bounds.IsFinite())
                candidates += overlapping(p.bounds.min[axis], p.bounds.max[axis]);
        if (best < 0.0 || candidates < best) {
            best = candidates;
            bestAxis = axis;
        }
    }
    return bestAxis;
}

}  // namespace

void Broadphase::Reserve(std::size_t proxies) {
    for (auto* list : {&_bodies, &_statics, &_hint, &_movedList}) list->reserve(proxies);
    for (auto* list : {&_staticLows, &_sortedLow, &_lows, &_highs}) list->reserve(proxies);
    _staticBoxes.reserve(proxies);
    _bodyBoxes.reserve(proxies);
    _moved.reserve(proxies);
    _listed.reserve(proxies);
}

void Broadphase::Moved(std::uint32_t proxy) {
    if (!_valid) return;  // the next Update sorts everything anyway
    if (proxy >= _moved.size()) {
        _valid = false;
        return;
    }
    if (_moved[proxy]) return;
    _moved[proxy] = 1;
    _movedList.push_back(proxy);
}

void Broadphase::Prepare(const std::vector<Proxy>& proxies) {
    if (!_valid || _sortedLow.size() != proxies.size()) {
        Rebuild(proxies);
        return;
    }
    for (std::uint32_t p : _movedList)
        if (proxies[p].bounds.IsFinite() != (_listed[p] != 0)) {
            Rebuild(proxies);  // it joins or leaves a list: rare, start over
            return;
        }
    for (std::uint32_t p : _movedList) {
        _moved[p] = 0;
        if (_listed[p] && proxies[p].body.IsNone()) MoveStatic(p, proxies);
    }
    _movedList.clear();
    SortBodies(proxies);
}

void Broadphase::Rebuild(const std::vector<Proxy>& proxies) {
    _axis = QuietestAxis(proxies, _lows, _highs);
    _bodies.clear();
    _statics.clear();
    _listed.resize(proxies.size());
    for (std::uint32_t i = 0; i < proxies.size(); ++i) {
        _listed[i] = proxies[i].bounds.IsFinite();
        if (_listed[i]) (proxies[i].body.IsNone() ? _statics : _bodies).push_back(i);
    }
    const int axis = _axis;
    auto byLow = [&](std::uint32_t a, std::uint32_t b) {
        return proxies[a].bounds.min[axis] < proxies[b].bounds.min[axis];
    };
    std::sort(_bodies.begin(), _bodies.end(), byLow);
    std::sort(_statics.begin(), _statics.end(), byLow);
    _bodyBoxes.resize(_bodies.size());
    for (std::size_t i = 0; i < _bodies.size(); ++i)
        _bodyBoxes[i] = PackedBounds::Of(proxies[_bodies[i]].bounds);
    _staticLows.resize(_statics.size());
    _staticBoxes.resize(_statics.size());
    _sortedLow.resize(proxies.size());
    for (std::size_t k = 0; k < _statics.size(); ++k) {
        _staticBoxes[k] = PackedBounds::Of(proxies[_statics[k]].bounds);
        _staticLows[k] = _staticBoxes[k].min[axis];
        _sortedLow[_statics[k]] = _staticLows[k];
    }
    _hint.assign(_bodies.size(), 0);
    _moved.assign(proxies.size(), 0);
    _movedList.clear();
    _movedList.reserve(proxies.size());
    MeasureLongestStatic(proxies);
    _valid = true;
}

void Broadphase::MeasureLongestStatic(const std::vector<Proxy>& proxies) {
    _longestStatic = 0.0f;
    for (std::uint32_t i : _statics)
        _longestStatic =
            std::max(_longestStatic, proxies[i].bounds.max[_axis] - proxies[i].bounds.min[_axis]);
}

void Broadphase::SortBodies(const std::vector<Proxy>& proxies) {
    // Nearly sorted from the last step: each body moves past its few neighbours. The bounds
    // are copied in the list's order first, so that the sort and the sweep read them in a row.
    const int axis = _axis;
    for (std::size_t i = 0; i < _bodies.size(); ++i)
        _bodyBoxes[i] = PackedBounds::Of(proxies[_bodies[i]].bounds);
    for (std::size_t i = 1; i < _bodies.size(); ++i) {
        const float k = _bodyBoxes[i].min[axis];
        if (!(_bodyBoxes[i - 1].min[axis] > k)) continue;
        const std::uint32_t item = _bodies[i], hint = _hint[i];
        const PackedBounds box = _bodyBoxes[i];
        std::size_t j = i;
        while (j > 0 && _bodyBoxes[j - 1].min[axis] > k) {
            _bodies[j] = _bodies[j - 1];
            _bodyBoxes[j] = _bodyBoxes[j - 1];
            _hint[j] = _hint[j - 1];
            --j;
        }
        _bodies[j] = item;
        _bodyBoxes[j] = box;
        _hint[j] = hint;
    }
}

std::size_t Broadphase::FirstReaching(std::size_t body, float from) {
    const std::size_t n = _staticLows.size();
    std::size_t k = std::min<std::size_t>(_hint[body], n);
    if (k < n && _staticLows[k] < from) {
        // Forward a few; a long way (a body put back to the start) by binary search.
        for (int steps = 0; k < n && _staticLows[k] < from; ++k)
            if (++steps == 8) {
                k = static_cast<std::size_t>(
                    std::lower_bound(_staticLows.begin() + k, _staticLows.end(), from) -
                    _staticLows.begin());
                break;
            }
    } else {
        for (int steps = 0; k > 0 && _staticLows[k - 1] >= from; --k)
            if (++steps == 8) {
                k = static_cast<std::size_t>(
                    std::lower_bound(_staticLows.begin(), _staticLows.begin() + k, from) -
                    _staticLows.begin());
                break;
            }
    }
    _hint[body] = static_cast<std::uint32_t>(k);
    return k;
}

void Broadphase::MoveStatic(std::uint32_t proxy, const std::vector<Proxy>& proxies) {
    const Aabb& b = proxies[proxy].bounds;
    // The reach only grows between rebuilds: a longer one costs a few more candidates, never
    // a missed pair.
    _longestStatic = std::max(_longestStatic, b.max[_axis] - b.min[_axis]);
    const float was = _sortedLow[proxy], now = b.min[_axis];

    auto at = std::lower_bound(_staticLows.begin(), _staticLows.end(), was);
    std::size_t k = static_cast<std::size_t>(at - _staticLows.begin());
    while (k < _statics.size() && _statics[k] != proxy) ++k;
    if (k == _statics.size()) {  // not where it should be: start over
        _valid = false;
        Rebuild(proxies);
        return;
    }
    _staticBoxes[k] = PackedBounds::Of(b);
    if (was == now) return;  // moved across the axis only: the order stands
    std::size_t target = static_cast<std::size_t>(
        std::lower_bound(_staticLows.begin(), _staticLows.end(), now) - _staticLows.begin());
    if (target > k) --target;  // counted without the proxy itself
    auto shift = [&](auto& list) {
        if (target < k)
            std::rotate(list.begin() + target, list.begin() + k, list.begin() + k + 1);
        else if (target > k)
            std::rotate(list.begin() + k, list.begin() + k + 1, list.begin() + target + 1);
    };
    shift(_statics);
    shift(_staticLows);
    shift(_staticBoxes);
    _staticLows[target] = now;
    _sortedLow[proxy] = now;
}

}  // namespace Engine
