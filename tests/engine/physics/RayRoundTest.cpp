// Ray casts against spheres and capsules, small or far away or both, checked against a brute
// force in double precision: the textbook quadratics cancel there, and once put a sphere's hit
// a whole radius off and reported a capsule hit by a ray passing outside it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/physics/Shapes.h"

namespace {

using Engine::RayShape;
using Engine::ShapeRayHit;
using Engine::WorldShape;

// The reference, by brute force: the distance from the ray's points to the core segment is
// convex along the ray, so its minimum is found by golden sections and the first point at the
// radius by halving. No hit when the minimum stays outside.
struct Reference {
    double distance;
    glm::dvec3 normal;
};
std::optional<Reference> BruteForce(glm::dvec3 a, glm::dvec3 b, double radius, glm::dvec3 o,
                                    glm::dvec3 d, double reach) {
    auto core = [&](glm::dvec3 p) {
        const glm::dvec3 ab = b - a;
        const double len2 = glm::dot(ab, ab);
        const double s = len2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        return a + ab * s;
    };
    auto gap = [&](double t) { return glm::length(o + d * t - core(o + d * t)); };
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double lo = 0.0, hi = reach;
    for (int i = 0; i < 200; ++i) {
        const double c = hi - g * (hi - lo), e = lo + g * (hi - lo);
        if (gap(c) < gap(e))
            hi = e;
        else
            lo = c;
    }
    double closest = (lo + hi) / 2.0;
    if (gap(closest) > radius) return std::nullopt;
    lo = 0.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + closest) / 2.0;
        (gap(mid) > radius ? lo : closest) = mid;
    }
    const glm::dvec3 p = o + d * closest;
    return Reference{closest, glm::normalize(p - core(p))};
}

struct RoundCase {
    const char* name;
    glm::dvec3 a, b;  // the core segment (one point for a sphere)
    double radius;
    glm::dvec3 direction;  // of the ray from the origin; normalised below
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

// A capsule of radius 0.22556 around a slanted core, and a ray from 42 away that passes `gap`
// from the core's middle, square across it.
RoundCase Passing(const char* name, double gap) {
    const glm::dvec3 axis = glm::normalize(glm::dvec3(1, 2, 3));
    const glm::dvec3 across = glm::normalize(glm::cross(axis, glm::dvec3(0, 0, 1)));
    const glm::dvec3 side = glm::cross(axis, across);
    const glm::dvec3 middle = across * 42.0 + side * gap;  // seen from the origin
    return {name, middle - axis, middle + axis, 0.22556, across};
}

class RayRoundTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RayRoundTest, HitsWhereDoublePrecisionDoes) {
    const RoundCase& c = GetParam();
    const glm::dvec3 d = glm::normalize(c.direction);
    const auto expected = BruteForce(c.a, c.b, c.radius, {0, 0, 0}, d, 2000.0);
    const WorldShape shape =
        c.a == c.b ? WorldShape::Sphere(glm::vec3(c.a), float(c.radius))
                   : WorldShape::Capsule(glm::vec3(c.a), glm::vec3(c.b), float(c.radius));
    ShapeRayHit hit;
    const bool found = RayShape(shape, glm::vec3(0), glm::vec3(d), 1e9f, hit);
    ASSERT_EQ(found, expected.has_value()) << "at " << hit.distance << " (expected at "
                                           << (expected ? expected->distance : -1.0) << ")";
    if (!found) return;
    EXPECT_NEAR(hit.distance, expected->distance, c.radius * 0.01)
        << "off by " << hit.distance - expected->distance;
    EXPECT_GT(glm::dot(glm::dvec3(hit.normal), expected->normal), 0.999)
        << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
}

const RoundCase RoundCases[] = {
    {"SphereStraightAt100", {0, 0, 100}, {0, 0, 100}, 0.01, {0, 0, 1}},
    {"SphereStraightAt1000", {0, 0, 1000}, {0, 0, 1000}, 0.01, {0, 0, 1}},
    {"SphereOffCentre", {0.007, 0, 100}, {0.007, 0, 100}, 0.01, {0, 0, 1}},
    {"SphereSlanted",
     {100 * 0.2672612, 100 * 0.5345225, 100 * 0.8017837},
     {100 * 0.2672612, 100 * 0.5345225, 100 * 0.8017837},
     0.01,
     {1, 2, 3}},
    {"SphereLargeNear", {0, 3, 4}, {0, 3, 4}, 1.0, {0, 0.6, 0.8}},
    Passing("CapsuleJustMissed42Away", 0.22571),
    Passing("CapsuleJustHit42Away", 0.22540),
    Passing("CapsuleThroughTheCore42Away", 0.0),
    {"CapsuleEndOnAt500", {0, 0, 500}, {0, 0, 501}, 0.01, {0, 0, 1}},
    {"CapsuleSlantedFar", {300, 400, 0}, {300, 400, 2}, 0.05, {0.6, 0.8, 0.001}},
};

INSTANTIATE_TEST_SUITE_P(Table, RayRoundTest, testing::ValuesIn(RoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same reference against random capsules, near and far, on rays aimed close to their
// surface; cases within rounding of a graze either way are left out.
TEST(RayRoundDifferentialTest, CapsulesAgreeWithTheBruteForce) {
    std::uint64_t state = 99;
    auto next = [&](double low, double high) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    int compared = 0;
    for (int i = 0; i < 400; ++i) {
        const double far = i % 2 ? next(20, 200) : next(1, 5);
        const glm::dvec3 middle = glm::normalize(glm::dvec3(next(-1, 1), next(-1, 1), 1)) * far;
        const glm::dvec3 half = glm::dvec3(next(-1, 1), next(-1, 1), next(-1, 1)) * next(0, 2);
        const double radius = next(0.05, 0.5);
        const glm::dvec3 aim = middle + half * next(-1.2, 1.2) +
                               glm::dvec3(next(-1, 1), next(-1, 1), next(-1, 1)) * radius;
        const glm::dvec3 d = glm::normalize(aim);
        const WorldShape cap =
            WorldShape::Capsule(glm::vec3(middle - half), glm::vec3(middle + half), float(radius));
        const glm::dvec3 a(cap.a), b(cap.b);  // the core as the float shape has it
        const auto expected = BruteForce(a, b, radius, {0, 0, 0}, d, 2 * far + 10);
        // Rounding of the float ray and shape: about 1e-7 of the distance.
        const double slack = 1e-6 * far;
        if (BruteForce(a, b, radius + slack, {0, 0, 0}, d, 2 * far + 10).has_value() !=
            BruteForce(a, b, std::max(0.0, radius - slack), {0, 0, 0}, d, 2 * far + 10).has_value())
            continue;
        ++compared;
        ShapeRayHit hit;
        const bool found = RayShape(cap, glm::vec3(0), glm::vec3(d), 1e9f, hit);
        ASSERT_EQ(found, expected.has_value()) << "case " << i << " at " << hit.distance;
        if (found) {
            EXPECT_NEAR(hit.distance, expected->distance, 1e-3 * far) << "case " << i;
        }
    }
    EXPECT_GT(compared, 300);
}

}  // namespace
