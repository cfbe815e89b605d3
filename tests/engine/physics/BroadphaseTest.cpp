// The broadphase against the plain answer: over steps in which bodies wander, jump back to
// where they started and statics are carried along every axis, it reports exactly the pairs
// whose boxes overlap (with a trigger and a body, of different objects and bodies), each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/Broadphase.h"

namespace {

using Engine::Aabb;
using Engine::Broadphase;
using Engine::Handle;

// A fixed-seed generator, so that a failure repeats.
struct Dice {
    std::uint64_t state;
    float Next(float low, float high) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<float>(state >> 40) / float(1 << 24);
    }
};

using Pairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

Pairs Expected(const std::vector<Broadphase::Proxy>& proxies) {
    Pairs out;
    for (std::uint32_t i = 0; i < proxies.size(); ++i)
        for (std::uint32_t j = i + 1; j < proxies.size(); ++j) {
            const auto& a = proxies[i];
            const auto& b = proxies[j];
            if (!a.trigger && !b.trigger) continue;
            if (a.body.IsNone() && b.body.IsNone()) continue;
            if (a.object == b.object || (!a.body.IsNone() && a.body == b.body)) continue;
            if (a.bounds.Overlaps(b.bounds)) out.insert({i, j});
        }
    return out;
}

Aabb Box(glm::vec3 centre, glm::vec3 half) {
    return {centre - half, centre + half};
}

struct WorldCase {
    const char* name;
    int statics, bodies;
    glm::vec3 spread;  // where things stand: lanes along x, a long track along z
};
void PrintTo(const WorldCase& c, std::ostream* os) {
    *os << c.name;
}

class BroadphaseTest : public testing::TestWithParam<WorldCase> {};

TEST_P(BroadphaseTest, FindsExactlyTheOverlappingPairsAsThingsMove) {
    const WorldCase& c = GetParam();
    Dice dice{7};
    std::vector<Broadphase::Proxy> proxies;
    std::vector<glm::vec3> starts;
    auto place = [&] {
        return glm::vec3(dice.Next(0, c.spread.x), dice.Next(0, c.spread.y),
                         dice.Next(0, c.spread.z));
    };
    for (int i = 0; i < c.statics; ++i) {
        const glm::vec3 half(dice.Next(0.2f, 1.5f), dice.Next(0.2f, 1.5f), dice.Next(0.2f, 1.5f));
        Broadphase::Proxy p;
        p.bounds = Box(place(), half);
        p.object = Handle{static_cast<std::uint32_t>(i + 1), 1};
        p.trigger = i % 3 != 0;
        proxies.push_back(p);
    }
    for (int i = 0; i < c.bodies; ++i) {
        Broadphase::Proxy p;
        starts.push_back(place());
        p.bounds = Box(starts.back(), glm::vec3(0.5f));
        p.object = Handle{static_cast<std::uint32_t>(1000 + i), 1};
        p.body = Handle{static_cast<std::uint32_t>(5000 + i / 2), 1};  // two colliders a body
        p.trigger = i % 4 == 0;
        proxies.push_back(p);
    }

    Broadphase broadphase;
    for (int step = 0; step < 120; ++step) {
        for (int i = 0; i < c.bodies; ++i) {
            const std::uint32_t slot = static_cast<std::uint32_t>(c.statics + i);
            glm::vec3 at = (proxies[slot].bounds.min + proxies[slot].bounds.max) * 0.5f;
            at += glm::vec3(dice.Next(-0.4f, 0.4f), dice.Next(-0.1f, 0.1f), dice.Next(0.0f, 0.9f));
            if (step % 40 == 39) at = starts[static_cast<std::size_t>(i)];  // back to the start
            proxies[slot].bounds = Box(at, glm::vec3(0.5f));
            broadphase.Moved(slot);
        }
        // A few statics carried along each axis in turn (lifted, slid, swung out).
        for (int k = 0; k < 3; ++k) {
            const auto slot = static_cast<std::uint32_t>((step * 7 + k * 13) % c.statics);
            glm::vec3 delta(0.0f);
            delta[(step + k) % 3] = dice.Next(-6.0f, 6.0f);
            proxies[slot].bounds.min += delta;
            proxies[slot].bounds.max += delta;
            broadphase.Moved(slot);
        }
        Pairs found;
        broadphase.Update(proxies, [&](std::uint32_t i, std::uint32_t j) {
            const bool fresh = found.insert({std::min(i, j), std::max(i, j)}).second;
            EXPECT_TRUE(fresh) << "pair " << i << "-" << j << " reported twice at step " << step;
        });
        ASSERT_EQ(found, Expected(proxies)) << "at step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, BroadphaseTest,
                         testing::Values(WorldCase{"Lanes", 60, 12, {40, 2, 12}},
                                         WorldCase{"Track", 60, 12, {8, 2, 60}},
                                         WorldCase{"Heap", 40, 20, {6, 6, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
