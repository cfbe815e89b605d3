#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/WorldFixture.h"

using namespace Engine;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

class TransformTest : public TestSupport::WorldFixture {};

TEST_F(TransformTest, EulerAnglesApplyRollThenPitchThenYaw) {
    // Yaw 90 about y turns +z into +x; pitch 90 about x turns +z into -y.
    ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Roll first: with z 90 then y 90, +x goes to +y (roll) and stays there (yaw about y).
    ExpectNear(EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(TransformTest, EulerReadBackGivesTheAnglesSetOrAnEquivalentIn0To360) {
    Transform& t = Make("o").GetTransform();
    t.SetLocalEulerAngles({-30, 400, 10});
    ExpectNear(t.LocalEulerAngles(), {-30, 400, 10});
    const glm::vec3 cases[] = {
        {10, 20, 30}, {-45, -90, 170}, {80, 250, 359}, {0, 0, 0}, {300, 10, 200}};
    for (glm::vec3 c : cases) {
        t.SetLocalRotation(EulerToQuat(c));
        const glm::vec3 e = t.LocalEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        const glm::quat a = EulerToQuat(e), b = EulerToQuat(c);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f)
            << "same rotation for " << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    Transform& parent = Make("parent").GetTransform();
    Transform& child = Make("child", &parent.Owner()).GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0});
    child.SetPosition({10, 5, 0});
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    Transform& a = Make("a").GetTransform();
    Transform& b = Make("b").GetTransform();
    Transform& c = Make("c").GetTransform();
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalEulerAngles({0, 45, 0});
    c.SetLocalPosition({1, 2, 3});
    c.SetParent(&a, true);
    ExpectNear(c.Position(), {1, 2, 3});
    ExpectNear(c.Forward(), {0, 0, 1});
    c.SetParent(&b, false);
    ExpectNear(c.Position(), c.LocalPosition());
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
    b.SetParent(&a);
    EXPECT_THROW(a.SetParent(&c), std::invalid_argument) << "c is below a";
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeMoved) {
    SceneObject& p = Make("p");
    for (const char* n : {"x", "y", "z"}) Make(n, &p);
    Transform& pt = p.GetTransform();
    pt.Child(2)->SetSiblingIndex(0);
    EXPECT_EQ(pt.Child(0)->Owner().name, "z");
    EXPECT_EQ(pt.Child(1)->Owner().name, "x");
    EXPECT_EQ(pt.Child(1)->GetSiblingIndex(), 1);
    pt.Child(0)->SetAsLastSibling();
    EXPECT_EQ(pt.Child(2)->Owner().name, "z");
    EXPECT_EQ(pt.Find("y"), pt.Child(1));
    EXPECT_EQ(pt.Find("missing"), nullptr);
}

TEST_F(TransformTest, ComponentLookupsDepthFirstActiveOnlyUnlessAsked) {
    struct Tag : Component {};
    SceneObject& root = Make("root");
    SceneObject& a = Make("a", &root);
    SceneObject& a1 = Make("a1", &a);
    SceneObject& b = Make("b", &root);
    Tag& ta1 = a1.AddComponent<Tag>();
    Tag& tb = b.AddComponent<Tag>();
    EXPECT_EQ(root.GetComponentInChildren<Tag>(), &ta1);
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Tag>(), &tb);
    EXPECT_EQ(root.GetComponentInChildren<Tag>(true), &ta1);
    EXPECT_EQ(root.GetComponentsInChildren<Tag>(true), (std::vector<Tag*>{&ta1, &tb}));
    EXPECT_EQ(a1.GetComponentInParent<Tag>(), &ta1);
}

}  // namespace
