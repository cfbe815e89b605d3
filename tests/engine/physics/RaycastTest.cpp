/*
 * Checks Physics::Raycast through whole scenes: each test builds objects with colliders, casts a
 * ray and compares what comes back with distances worked out by hand. Most scenes use a ray from
 * the origin along +z, so an object's z position less its half depth is the expected distance. The
 * tests cast right after changing a scene, with no physics step between, so the query itself must
 * pick up moves, disabling and new colliders. A table of shapes then reuses the same fixture to
 * check the surface distance of each.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class RaycastTest : public TestSupport::WorldFixture {
protected:
    // Returns the new collider by reference, so a test can go on to resize or disable it, or reach
    // its object through Owner().
    template <class C = BoxCollider>
    C& Place(const char* name, glm::vec3 position, bool trigger = false) {
        SceneObject& o = Make(name);
        o.GetTransform().SetPosition(position);
        C& c = o.AddComponent<C>();
        c.isTrigger = trigger;
        return c;
    }
    // The name of what a ray along +z from the origin hits first, or "" on a miss.
    std::string AlongZ() {
        RaycastHit hit;
        // Object() is read after a hit only, because a miss leaves the collider pointer null.
        return Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit) ? hit.Object().name : "";
    }
};

// A plain TEST, without the fixture, because it controls the lifetime of both worlds itself: the
// inner scope destroys the first before the second is built.
TEST(CollisionWorldLifetime, ANewWorldHasNoCollidersOfTheOldOne) {
    {
        World old;
        SceneObject& box = old.CreateObject("Box");
        box.GetTransform().SetPosition({0, 0, 5});
        box.AddComponent<BoxCollider>();
        old.CreateObject("Body").AddComponent<PhysicsBody>();
        ASSERT_EQ(CollisionWorld::Current().Colliders().size(), 1u);
    }
    World fresh;
    EXPECT_TRUE(CollisionWorld::Current().Colliders().empty());
    EXPECT_EQ(CollisionWorld::Current().BodyEpoch(), 1u) << "the body epoch starts again";
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
}

// The far box is placed first, so returning the first collider found would fail. The default box
// is one unit deep, which puts the near face at 5 - 0.5 = 4.5.
TEST_F(RaycastTest, HitsTheNearestOfTwoBoxes) {
    Place("Far", {0, 0, 10});
    Place("Near", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.Object().name, "Near");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_FLOAT_EQ(hit.point.z, 4.5f);
    EXPECT_FLOAT_EQ(hit.normal.z, -1.0f);
}

TEST_F(RaycastTest, SkipsTheIgnoreRaycastLayer) {
    Place("Far", {0, 0, 10});
    Place("Near", {0, 0, 5}).Owner().layer = Layers::IgnoreRaycast;
    EXPECT_EQ(AlongZ(), "Far");
}

TEST_F(RaycastTest, TriggersAreHitAsTheGlobalSettingSays) {
    Place("Far", {0, 0, 10});
    Place("Volume", {0, 0, 5}, true);
    EXPECT_EQ(AlongZ(), "Volume");  // on by default
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(AlongZ(), "Far");
    RaycastHit hit;
    // An explicit Collide in the call overrides the global setting, which is still off here.
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, Physics::Unlimited,
                                 Physics::DefaultRaycastLayers, TriggerInteraction::Collide));
    EXPECT_EQ(hit.Object().name, "Volume");
}

TEST_F(RaycastTest, AMissLeavesTheHitUntouched) {
    Place("Box", {0, 0, 5});
    RaycastHit hit;
    // A distance no hit can give, so that any write to it shows.
    hit.distance = -1.0f;
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}, hit));
    // Passes at y = 2, above the box's top at 0.5.
    EXPECT_FALSE(Physics::Raycast({{0, 2, 0}, {0, 0, 1}}, hit));
    // The near face is at 4.5, beyond this reach of 4.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 4.0f));  // too short
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, -1.0f);
}

TEST_F(RaycastTest, ARayDoesNotHitTheVolumeItStartsIn) {
    // Spans -2 to 2 on each axis, so the ray starts inside and its way out at z = 2 must not count
    // either.
    Place("Around", {0, 0, 0}).size = {4, 4, 4};
    Place("Ahead", {0, 0, 10});
    EXPECT_EQ(AlongZ(), "Ahead");
}

TEST_F(RaycastTest, LeftOutCollidersAreNotHit) {
    BoxCollider& near = Place("Near", {0, 0, 5});
    Place("Far", {0, 0, 10});
    near.SetEnabled(false);
    EXPECT_EQ(AlongZ(), "Far");
    // Enabled again, so that the next check depends on the inactive object alone.
    near.SetEnabled(true);
    near.Owner().SetActive(false);
    EXPECT_EQ(AlongZ(), "Far");
}

TEST_F(RaycastTest, SeesObjectsWhereTheyAreNowNotAtTheLastStep) {
    BoxCollider& box = Place("Box", {0, 0, 5});
    EXPECT_EQ(AlongZ(), "Box");
    // The box now covers x from 2.5 to 3.5, clear of the ray.
    box.Owner().GetTransform().SetPosition({3, 0, 5});
    EXPECT_EQ(AlongZ(), "");
}

// Placed at NaN (a broken chain, a script's division by zero): every comparison of the exact
// tests fails, which once read as a hit at the ray's start, in front of everything.
TEST_F(RaycastTest, CollidersPlacedNowhereStopNoRay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Place("Far", {0, 0, 10});
    Place<SphereCollider>("Sphere", {nan, 0, 0});
    Place<CapsuleCollider>("Capsule", {0, nan, 5});
    Place("Box", {0, 0, nan});
    EXPECT_EQ(AlongZ(), "Far");
}

struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> make;
    float distance;  // of a ray along +z from the origin; the object stands at z = 10
    glm::vec3 normal;
};
// Without this, gtest would print the raw bytes of the struct, pointers included.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

const ShapeCase ShapeCases[] = {
    {"Sphere",
     [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 2.0f; },
     8.0f,
     {0, 0, -1}},
    {"UprightCapsuleSide",
     [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
     9.5f,
     {0, 0, -1}},
    {"LyingCapsuleEnd",
     [](SceneObject& o) { o.AddComponent<CapsuleCollider>().direction = CapsuleDirection::Z; },
     9.0f,
     {0, 0, -1}},
    {"TurnedBoxEdge",  // 45 degrees about y: its vertical edge faces the ray
     [](SceneObject& o) {
         // Half the diagonal of the 2 by 2 cross-section is the square root of 2, so the edge is
         // met at about 8.586.
         o.AddComponent<BoxCollider>().size = {2, 2, 2};
         o.GetTransform().SetLocalEulerAngles({0, 45, 0});
     },
     10.0f - std::sqrt(2.0f),
     {0, 0, -1}},
    {"ScaledSphere",  // the largest axis scales the radius
     [](SceneObject& o) {
         o.AddComponent<SphereCollider>();
         // The default radius 0.5 times 4 gives 2, hence 10 - 2 = 8, although the stretch is along
         // y and the ray runs along z.
         o.GetTransform().SetLocalScale({1, 4, 1});
     },
     8.0f,
     {0, 0, -1}},
};

// Takes WithParamInterface rather than TestWithParam, since the fixture already brings in
// testing::Test and a second copy of that base would be ambiguous.
class RayShapeTest : public RaycastTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(RayShapeTest, HitsTheSurface) {
    const ShapeCase& c = GetParam();
    SceneObject& o = Make(c.name);
    o.GetTransform().SetPosition({0, 0, 10});
    c.make(o);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Wrapped in std::string to compare the text, as != on two char pointers compares addresses.
    if (std::string(c.name) != "TurnedBoxEdge") {  // an edge has no single normal
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayShapeTest, testing::ValuesIn(ShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
