#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Shapes.h"

using namespace Engine;

namespace {

// The columns of the result are the box's axes in world space.
glm::mat3 Turned(glm::vec3 eulerDegrees) {
    return glm::mat3_cast(EulerToQuat(eulerDegrees));
}

// Takes half extents, so {1, 1, 1} is a cube with sides of 2. Without angles the box lines up with
// the world axes.
WorldShape Box(glm::vec3 c, glm::vec3 half, glm::vec3 euler = {}) {
    return WorldShape::Box(c, Turned(euler), half);
}

// --- overlap cases where the easy tests would be wrong ---------------------------------------

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

const float R2 = std::sqrt(2.0f);

// The near misses and near hits lie close on either side of contact. The sphere off the corner is
// 0.5 * sqrt 3 = 0.87 away with radius 0.8, and at 1.4 it is 0.69 away. The capsule passes an edge
// at 0.45 * sqrt 2 = 0.64 with radius 0.6, and at 1.35 it passes at 0.49.
const OverlapCase OverlapCases[] = {
    // Two cubes turned onto an edge each, the edges crossing at right angles: they touch at
    // x = 2 * sqrt 2. Between that and 3.83 every face axis overlaps; only an edge axis
    // separates them.
    {"CrossedEdgesApart", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
     Box({3.0f, 0, 0}, {1, 1, 1}, {0, 45, 0}), false},
    {"CrossedEdgesTouching", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
     Box({2.7f, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
    {"ParallelBoxesFaceToFace", Box({0, 0, 0}, {1, 1, 1}), Box({1.9f, 0.5f, 0}, {1, 1, 1}), true},
    {"BoxInsideBox", Box({0, 0, 0}, {3, 3, 3}), Box({0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, {10, 20, 30}),
     true},
    // A sphere beside a box's corner: inside the bounds of both, outside the box.
    {"SphereOffACorner", Box({0, 0, 0}, {1, 1, 1}), WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 0.8f),
     false},
    {"SphereOnACorner", Box({0, 0, 0}, {1, 1, 1}), WorldShape::Sphere({1.4f, 1.4f, 1.4f}, 0.8f),
     true},
    // A capsule passing a corner diagonally; its ends are both far from the box.
    {"CapsulePastACorner", Box({0, 0, 0}, {1, 1, 1}),
     WorldShape::Capsule({-3, 1.45f, 1.45f}, {3, 1.45f, 1.45f}, 0.6f), false},
    {"CapsuleGrazingACorner", Box({0, 0, 0}, {1, 1, 1}),
     WorldShape::Capsule({-3, 1.35f, 1.35f}, {3, 1.35f, 1.35f}, 0.6f), true},
    {"CapsuleThroughABox", Box({0, 0, 0}, {1, 1, 1}, {0, 30, 0}),
     WorldShape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), true},
    {"CapsulesParallelApart", WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
     WorldShape::Capsule({1.1f, 1, 0}, {1.1f, 3, 0}, 0.5f), false},
    {"CapsulesSkewCrossing", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.3f),
     WorldShape::Capsule({0, -1, 0.5f}, {0, 1, 0.5f}, 0.3f), true},
    {"SphereBesideCapsuleEnd", WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
     WorldShape::Sphere({0, 3.1f, 0}, 0.5f), false},
};

class OverlapTest : public testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, AgreesWithTheGeometry) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap);
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap);  // either order
}

INSTANTIATE_TEST_SUITE_P(Pairs, OverlapTest, testing::ValuesIn(OverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- distances against a brute-force minimum ------------------------------------------------

// A portable generator: the same cases on every platform.
class Lcg {
public:
    float Next(float lo, float hi) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The
        // shift keeps the top 24 bits, which a float holds exactly, and u falls in [0, 1).
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        const float u = static_cast<float>(_state >> 40) / static_cast<float>(1ull << 24);
        return lo + (hi - lo) * u;
    }
    // Braces evaluate their items from left to right, so x, y and z are drawn in a fixed order.
    glm::vec3 Vec(float lo, float hi) { return {Next(lo, hi), Next(lo, hi), Next(lo, hi)}; }

private:
    // Each test makes its own generator and so starts from this seed, whatever ran before it.
    std::uint64_t _state = 12345;
};

// The minimum of a convex function on [0, 1] by golden-section search.
double Minimise(const std::function<double(double)>& f) {
    // About 0.618. Each round keeps that share of the interval, so 60 rounds shrink it to roughly
    // 3e-13.
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = 0.0, b = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        // For a convex function, a smaller value at c rules out everything to the right of d, and
        // the other way round. With several minima in a row, this could settle in the wrong one.
        if (f(c) < f(d))
            b = d;
        else
            a = c;
    }
    // The search only closes in on an end of the range without reaching it, so the ends are tried
    // as well. This gives the exact value when the nearest point is an end of the segment.
    return std::min({f(0.0), f(1.0), f((a + b) / 2.0)});
}

double PointBoxDistanceSquared(glm::dvec3 p, const WorldShape& box) {
    // The axes form a rotation, so the transpose is its inverse and brings the point into the
    // box's own frame.
    const glm::dvec3 local = glm::transpose(glm::dmat3(box.axes)) * (p - glm::dvec3(box.center));
    double d = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double h = box.halfExtents[i];
        // What sticks out beyond the face on this axis, or 0 within it: with h = 1, a local 1.5
        // leaves 0.5 and adds 0.25. A point inside the box thus has distance 0.
        const double v = local[i] - std::clamp(local[i], -h, h);
        d += v * v;
    }
    return d;
}

TEST(DistanceTest, SegmentToBoxMatchesABruteForceMinimum) {
    Lcg rng;
    for (int i = 0; i < 300; ++i) {
        const WorldShape box = Box(rng.Vec(-1, 1), rng.Vec(0.1f, 2), rng.Vec(0, 360));
        // Drawn as floats and widened, so narrowing them again for the tested function loses
        // nothing and both sides see the same segment.
        const glm::dvec3 p0 = rng.Vec(-4, 4), p1 = rng.Vec(-4, 4);
        const double expected =
            Minimise([&](double t) { return PointBoxDistanceSquared(p0 + (p1 - p0) * t, box); });
        // The tolerance is absolute near zero, where a segment cuts the box, and grows with the
        // squared distance beyond that.
        EXPECT_NEAR(SegmentBoxDistanceSquared(glm::vec3(p0), glm::vec3(p1), box), expected,
                    1e-3 * (1.0 + expected))
            << "case " << i;
    }
}

TEST(DistanceTest, SegmentToSegmentMatchesABruteForceMinimum) {
    Lcg rng;
    for (int i = 0; i < 300; ++i) {
        const glm::dvec3 p0 = rng.Vec(-3, 3), p1 = rng.Vec(-3, 3);
        const glm::dvec3 q0 = rng.Vec(-3, 3);
        // Every fifth case nearly parallel, where the closed form divides by almost nothing.
        const glm::dvec3 q1 = i % 5 == 0 ? q0 + (p1 - p0) * 0.7 + glm::dvec3(rng.Vec(0, 1e-4f))
                                         : glm::dvec3(rng.Vec(-3, 3));
        // The smallest squared distance from one point to the second segment. Taken along the
        // first segment it is again convex, so one search can be nested in the other. That costs
        // 123 * 123 evaluations per case.
        auto toSegment = [&](glm::dvec3 p) {
            return Minimise([&](double t) {
                const glm::dvec3 d = p - (q0 + (q1 - q0) * t);
                return glm::dot(d, d);
            });
        };
        const double expected = Minimise([&](double s) { return toSegment(p0 + (p1 - p0) * s); });
        EXPECT_NEAR(SegmentSegmentDistanceSquared(glm::vec3(p0), glm::vec3(p1), glm::vec3(q0),
                                                  glm::vec3(q1)),
                    expected, 1e-3 * (1.0 + expected))
            << "case " << i;
    }
}

// --- the order a pair is named in -------------------------------------------------------------

// Pairs of every kind pushed together until they just touch: there the two ways round once
// rounded differently (most often for two boxes), and a trigger pair came and went by the
// order its colliders were listed in.
TEST(OverlapOrderTest, TouchingShapesOverlapOrNotWhicheverIsNamedFirst) {
    Lcg rng;
    auto shape = [&](int kind) {
        const glm::vec3 at = rng.Vec(-3, 3);
        switch (kind) {
            case 0:
                return Box(at, rng.Vec(0.1f, 1.2f), rng.Vec(0, 360));
            case 1:
                return WorldShape::Sphere(at, rng.Next(0.1f, 1.2f));
            default:
                return WorldShape::Capsule(at, at + rng.Vec(-1, 1), rng.Next(0.1f, 1.2f));
        }
    };
    int disagreements = 0;
    for (int i = 0; i < 600; ++i) {
        const WorldShape a = shape(i % 3);
        WorldShape b = shape(i / 3 % 3);
        const glm::vec3 from = b.center, ends[2] = {b.a - b.center, b.b - b.center};
        auto placeAt = [&](float f) {  // b moved along the line from a's centre to where it was
            b.center = a.center + (from - a.center) * f;
            b.a = b.center + ends[0];
            b.b = b.center + ends[1];
        };
        float touching = 0.0f, apart = 1.0f;
        placeAt(apart);
        if (ShapesOverlap(a, b)) continue;
        for (int k = 0; k < 40; ++k) {
            const float mid = 0.5f * (touching + apart);
            placeAt(mid);
            (ShapesOverlap(a, b) ? touching : apart) = mid;
        }
        for (const float f : {touching, apart}) {
            placeAt(f);
            if (ShapesOverlap(a, b) != ShapesOverlap(b, a)) ++disagreements;
        }
    }
    EXPECT_EQ(disagreements, 0);
}

// --- rays -----------------------------------------------------------------------------------

TEST(RayShapeTest, ACapsuleIsHitOnItsSideAndOnItsEnds) {
    // With the round ends the capsule reaches from y = -1.5 to 1.5. A side ray from x = -5 thus
    // travels 4.5, and one down from y = 5 travels 3.5.
    const WorldShape cap = WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
    ShapeRayHit hit;
    ASSERT_TRUE(RayShape(cap, {-5, 0.3f, 0}, {1, 0, 0}, 100.0f, hit));  // side
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    ASSERT_TRUE(RayShape(cap, {0, 5, 0}, {0, -1, 0}, 100.0f, hit));  // top cap
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // Within the capsule's bounding box but 0.45 * sqrt 2 = 0.64 from the centre of the end cap,
    // beyond the radius of 0.5.
    EXPECT_FALSE(RayShape(cap, {-5, 1.45f, 0.45f}, {1, 0, 0}, 100.0f, hit));  // past the cap
    EXPECT_FALSE(RayShape(cap, {0, 0, 0}, {1, 0, 0}, 100.0f, hit));           // from inside
}

}  // namespace
