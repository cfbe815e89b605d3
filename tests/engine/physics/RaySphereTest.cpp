// Ray casts against small spheres far away, checked against the same hit worked out in double
// precision: the textbook quadratic cancels there and once put the hit a whole radius off.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>

#include "engine/physics/Shapes.h"

namespace {

using Engine::RayShape;
using Engine::ShapeRayHit;
using Engine::WorldShape;

struct FarSphere {
    const char* name;
    glm::dvec3 center;
    double radius;
    glm::dvec3 direction;  // from the origin; normalised below
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const FarSphere& c, std::ostream* os) {
    *os << c.name;
}

class RaySphereTest : public testing::TestWithParam<FarSphere> {};

TEST_P(RaySphereTest, HitsWhereDoublePrecisionDoes) {
    const FarSphere& c = GetParam();
    const glm::dvec3 d = glm::normalize(c.direction);
    // The reference: nearest root of |t d - center|^2 = r^2, in double.
    const double b = glm::dot(-c.center, d);
    const double disc = b * b - (glm::dot(c.center, c.center) - c.radius * c.radius);
    ASSERT_GT(disc, 0.0) << "the case must hit";
    const double t = -b - std::sqrt(disc);
    const glm::dvec3 normal = glm::normalize(t * d - c.center);

    ShapeRayHit hit;
    ASSERT_TRUE(RayShape(WorldShape::Sphere(glm::vec3(c.center), float(c.radius)), glm::vec3(0),
                         glm::vec3(d), 1e9f, hit));
    EXPECT_NEAR(hit.distance, t, c.radius * 0.01) << "off by " << hit.distance - t;
    EXPECT_GT(glm::dot(glm::dvec3(hit.normal), normal), 0.999)
        << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
}

const FarSphere FarSpheres[] = {
    {"StraightAt100", {0, 0, 100}, 0.01, {0, 0, 1}},
    {"StraightAt1000", {0, 0, 1000}, 0.01, {0, 0, 1}},
    {"OffCentre", {0.007, 0, 100}, 0.01, {0, 0, 1}},
    {"Slanted", {100 * 0.2672612, 100 * 0.5345225, 100 * 0.8017837}, 0.01, {1, 2, 3}},
    {"LargeNear", {0, 3, 4}, 1.0, {0, 0.6, 0.8}},
};

INSTANTIATE_TEST_SUITE_P(Table, RaySphereTest, testing::ValuesIn(FarSpheres),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
