// The world frame of a box under parent chains that scale some axes to zero: the exact tests
// assume right angles, so the frame must be orthonormal however little of it the chain leaves.
// Rounding once left a flat axis a speck of noise that was followed as a direction, the frame
// came out skewed, and box pairs overlapped or not by the order they were named in.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionWorld.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

struct Level {
    glm::vec3 euler;
    glm::vec3 scale;
};

struct FrameCase {
    const char* name;
    std::vector<Level> chain;  // top first; the box sits on the last
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

const FrameCase FrameCases[] = {
    {"Whole", {{{10, 20, 30}, {1, 2, 3}}, {{40, 50, 60}, {1, 1, 1}}}},
    {"FlatOnOneAxis", {{{10, 20, 30}, {1, 0, 1}}, {{40, 50, 60}, {1, 1, 1}}}},
    // Found by a random differential: all that is left is one line, with rounding specks of
    // two axes along it, and the second speck was once followed as the frame's y.
    {"FlatOnTwoAxesAtTwoLevels",
     {{{237, 65, 74}, {1, 0, 1}}, {{202, 350, 325}, {1, 1, 0}}, {{90, 91, 39}, {1, 1, 1}}}},
    {"FlatOnTwoAxesTurnedAQuarter",
     {{{0, 0, 0}, {1, 1, 0}}, {{0, 90, 0}, {1, 0, 1}}, {{0, 0, 0}, {1, 1, 1}}}},
    {"FlatOnItsOwnX", {{{0, 0, 45}, {1, 1, 1}}, {{0, 0, 0}, {0, 1, 1}}}},
    {"ScaledToZero", {{{10, 20, 30}, {0, 0, 0}}, {{40, 50, 60}, {1, 1, 1}}}},
};

class ColliderFrameTest : public TestSupport::WorldFixture,
                          public testing::WithParamInterface<FrameCase> {};

TEST_P(ColliderFrameTest, IsOrthonormalAndFollowsTheAxesTheChainKeeps) {
    SceneObject* parent = nullptr;
    for (const Level& level : GetParam().chain) {
        SceneObject& o = Make("Level", parent);
        o.GetTransform().SetLocalEulerAngles(level.euler);
        o.GetTransform().SetLocalScale(level.scale);
        parent = &o;
    }
    BoxCollider& box = parent->AddComponent<BoxCollider>();
    box.size = {1, 2, 3};
    CollisionWorld::Current().Sync();

    const glm::mat3 axes = box.Shape().axes;
    const glm::mat3 gram = glm::transpose(axes) * axes;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(gram[i][j], i == j ? 1.0f : 0.0f, 1e-5f) << "axes " << i << ", " << j;
    // The axes the chain keeps (longer than a thousandth of the longest) are followed: the
    // first of them exactly, each later one into the plane of those before (a rotated,
    // non-uniform scale shears a chain, and the frame keeps its right angles).
    const glm::mat4 m = box.GetTransform().LocalToWorld();
    float longest = 0.0f;
    for (int i = 0; i < 3; ++i) longest = std::max(longest, glm::length(glm::vec3(m[i])));
    std::vector<int> kept;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        if (!(glm::length(column) > 1e-3f * longest)) continue;
        kept.push_back(i);
        glm::vec3 rest = column;
        for (int j : kept) rest -= axes[j] * glm::dot(axes[j], rest);
        EXPECT_LT(glm::length(rest), 1e-4f * glm::length(column)) << "axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, ColliderFrameTest, testing::ValuesIn(FrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
