#include "engine/physics/Broadphase.h"

namespace Engine {
namespace {

// The axis along which the boxes' centres spread most: sweeping it rejects the most pairs.
glm::vec3 CentreSpread(const std::vector<Broadphase::Proxy>& proxies) {
    glm::dvec3 sum(0.0), sum2(0.0);
    for (const auto& p : proxies) {
        const glm::dvec3 c = glm::dvec3(p.bounds.min + p.bounds.max) * 0.5;
        sum += c;
        sum2 += c * c;
    }
    const double n = static_cast<double>(std::max<std::size_t>(1, proxies.size()));
    return glm::vec3(sum2 / n - (sum / n) * (sum / n));
}

}  // namespace

void Broadphase::SortList(std::vector<std::uint32_t>& list,
                          const std::vector<Proxy>& proxies) const {
    const int axis = _axis;
    auto key = [&](std::uint32_t i) { return proxies[i].bounds.min[axis]; };
    if (!_valid) {
        std::sort(list.begin(), list.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        return;
    }
    // Nearly sorted from the last step: each box moves past its few neighbours.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::uint32_t item = list[i];
        const float k = key(item);
        std::size_t j = i;
        while (j > 0 && key(list[j - 1]) > k) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = item;
    }
}

void Broadphase::Prepare(const std::vector<Proxy>& proxies) {
    const glm::vec3 spread = CentreSpread(proxies);
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (spread[i] > spread[best]) best = i;
    // Switch axes only for a clear gain: a switch costs a full sort.
    if (_valid && best != _axis && spread[best] > 2.0f * spread[_axis]) _valid = false;
    if (_valid && _hasBody.size() != proxies.size()) _valid = false;
    for (std::size_t i = 0; _valid && i < proxies.size(); ++i)
        if (!proxies[i].body.IsNone() != (_hasBody[i] != 0)) _valid = false;

    if (!_valid) {
        _axis = best;
        _bodies.clear();
        _others.clear();
        _hasBody.resize(proxies.size());
        for (std::uint32_t i = 0; i < proxies.size(); ++i) {
            _hasBody[i] = !proxies[i].body.IsNone();
            (_hasBody[i] ? _bodies : _others).push_back(i);
        }
    }
    SortList(_bodies, proxies);
    SortList(_others, proxies);
    _valid = true;

    _longestOther = 0.0f;
    for (std::uint32_t i : _others)
        _longestOther =
            std::max(_longestOther, proxies[i].bounds.max[_axis] - proxies[i].bounds.min[_axis]);
}

}  // namespace Engine
