// The broadphase against the plain answer: over steps in which bodies wander, jump back to
// where they started and statics are carried along every axis, it reports exactly the pairs
// whose boxes overlap (with a trigger and a body, of different objects and bodies), each once.
// Bounds that are not finite (a shape placed by a broken chain) pair with nothing, and must not
// hide the pairs of the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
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
            if (!a.bounds.IsFinite() || !b.bounds.IsFinite()) continue;
            if (a.bounds.Overlaps(b.bounds)) out.insert({i, j});
        }
    return out;
}

Aabb Box(glm::vec3 centre, glm::vec3 half) {
    return {centre - half, centre + half};
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// Ways bounds come out broken, taken in turn.
Aabb Broken(int kind, Aabb b) {
    switch (kind % 4) {
        case 0:
            return {glm::vec3(NaN), glm::vec3(NaN)};
        case 1:
            b.min.x = NaN;  // on the sweep axis of the lanes
            return b;
        case 2:
            b.max.y = NaN;  // across it only
            return b;
        default:
            b.min.z = -Inf;
            return b;
    }
}

struct WorldCase {
    const char* name;
    int statics, bodies;
    glm::vec3 spread;     // where things stand: lanes along x, a long track along z
    bool broken = false;  // now and then a proxy's bounds go NaN or infinite for a while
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
    int brokenSlot = 0;
    Aabb kept;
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
        // One proxy in turn broken for a few steps, then put back where it was.
        if (c.broken && step % 8 == 2) {
            brokenSlot = (step * 11) % static_cast<int>(proxies.size());
            kept = proxies[static_cast<std::size_t>(brokenSlot)].bounds;
            proxies[static_cast<std::size_t>(brokenSlot)].bounds = Broken(step / 8, kept);
            broadphase.Moved(static_cast<std::uint32_t>(brokenSlot));
        } else if (c.broken && step % 8 == 6) {
            proxies[static_cast<std::size_t>(brokenSlot)].bounds = kept;
            broadphase.Moved(static_cast<std::uint32_t>(brokenSlot));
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
                                         WorldCase{"Heap", 40, 20, {6, 6, 6}},
                                         WorldCase{"BrokenLanes", 60, 12, {40, 2, 12}, true},
                                         WorldCase{"BrokenHeap", 40, 20, {6, 6, 6}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- broken bounds, shrunk --------------------------------------------------------------------

// Four statics along x, listed far to near, and a trigger body in each of three of them; one
// static or body broken. A broken static once left the sorted list out of order and ended a
// body's walk before it reached its own static; broken bounds paired with what they met on the
// sweep axis.
struct BrokenCase {
    const char* name;
    bool brokenBody;  // else the third static
    int kind;         // see Broken
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenBoundsTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBoundsTest, PairWithNothingAndHideNoOtherPair) {
    const BrokenCase& c = GetParam();
    std::vector<Broadphase::Proxy> proxies;
    for (int i = 0; i < 4; ++i)  // at x = 6, 4, 2, 0
        proxies.push_back({Box({6.0f - 2.0f * i, 0, 0}, glm::vec3(0.5f)), Handle{},
                           Handle{static_cast<std::uint32_t>(i + 1), 1}, false});
    proxies.push_back({Box({0.3f, 0, 0}, glm::vec3(0.5f)), Handle{100, 1}, Handle{50, 1}, true});
    proxies.push_back({Box({4.3f, 0, 0}, glm::vec3(0.5f)), Handle{101, 1}, Handle{51, 1}, true});
    proxies.push_back({Box({2.3f, 0, 0}, glm::vec3(0.5f)), Handle{102, 1}, Handle{52, 1}, true});
    const std::uint32_t broken = c.brokenBody ? 5 : 2;
    const Aabb kept = proxies[broken].bounds;

    Broadphase broadphase;
    auto pairs = [&] {
        Pairs found;
        broadphase.Update(proxies, [&](std::uint32_t i, std::uint32_t j) {
            found.insert({std::min(i, j), std::max(i, j)});
        });
        return found;
    };
    const Pairs all{{1, 5}, {2, 6}, {3, 4}};
    const Pairs whileBroken = c.brokenBody ? Pairs{{2, 6}, {3, 4}} : Pairs{{1, 5}, {3, 4}};
    ASSERT_EQ(pairs(), all) << "all finite";
    // Broken from the start (sorted from scratch), then fixed and broken again as it moves.
    proxies[broken].bounds = Broken(c.kind, kept);
    broadphase.Invalidate();
    EXPECT_EQ(pairs(), whileBroken) << "sorted anew";
    proxies[broken].bounds = kept;
    broadphase.Moved(broken);
    EXPECT_EQ(pairs(), all) << "mended";
    proxies[broken].bounds = Broken(c.kind, kept);
    broadphase.Moved(broken);
    EXPECT_EQ(pairs(), whileBroken) << "broken in place";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenBoundsTest,
                         testing::Values(BrokenCase{"StaticAllNaN", false, 0},
                                         BrokenCase{"StaticNaNOnTheSweepAxis", false, 1},
                                         BrokenCase{"StaticNaNAcross", false, 2},
                                         BrokenCase{"StaticInfinite", false, 3},
                                         BrokenCase{"BodyAllNaN", true, 0},
                                         BrokenCase{"BodyNaNAcross", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
