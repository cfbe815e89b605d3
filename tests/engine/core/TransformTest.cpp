#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>

#include "engine/core/TransformWatch.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

// Passes when each component differs by less than eps; on failure both vectors are printed.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

class TransformTest : public TestSupport::WorldFixture {
public:
    using WorldFixture::Make;
};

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
    // Angles that were set as angles come back exactly as given, even outside 0 to 360.
    ExpectNear(t.LocalEulerAngles(), {-30, 400, 10});
    const glm::vec3 cases[] = {
        {10, 20, 30}, {-45, -90, 170}, {80, 250, 359}, {0, 0, 0}, {300, 10, 200}};
    for (glm::vec3 c : cases) {
        // Setting the rotation itself leaves no given angles to return, so they are derived from
        // it, and these do have to lie from 0 up to but not including 360. They may differ from
        // the case's own numbers.
        t.SetLocalRotation(EulerToQuat(c));
        const glm::vec3 e = t.LocalEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        const glm::quat a = EulerToQuat(e), b = EulerToQuat(c);
        // A quaternion and its negative are the same rotation, so the dot product may be near 1 or
        // near -1; hence the absolute value.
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
    // Scale first, then turn, then move: (0, 0, 1) becomes (0, 0, 2), the yaw of 90 makes it (2,
    // 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    child.SetPosition({10, 5, 0});
    // The same steps backwards: (10, 5, 0) less the parent's position is (0, 5, 0), the turn about
    // y leaves it alone, and dividing by the scale of 2 gives 2.5.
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
    // With true the local values are recomputed, so c stays put and still faces +z although its
    // new parent is turned by 45 degrees.
    c.SetParent(&a, true);
    ExpectNear(c.Position(), {1, 2, 3});
    ExpectNear(c.Forward(), {0, 0, 1});
    // With false the local values stay. The new parent has no offset, turn or scale of its own, so
    // the world position equals the local one.
    c.SetParent(&b, false);
    ExpectNear(c.Position(), c.LocalPosition());
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
    // This makes the chain a, b, c, so putting a under c would close a loop, which is refused just
    // like being one's own parent.
    b.SetParent(&a);
    EXPECT_THROW(a.SetParent(&c), std::invalid_argument) << "c is below a";
}

// A root that only moves keeps the rotation and scale part of its matrix: every change to
// them, and every re-parenting, must still show in the next matrix.
TEST_F(TransformTest, TheMatrixFollowsMovesBetweenTurnsScalesAndReparentings) {
    Transform& parent = Make("parent").GetTransform();
    parent.SetLocalPosition({3, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 1, 1});
    Transform& t = Make("t").GetTransform();
    const std::function<void()> steps[] = {
        [&] {
            t.SetPosition({1, 2, 3});
        },
        [&] {
            t.SetLocalEulerAngles({0, 30, 0});
        },
        [&] {
            t.Translate({0, 0, 0.5f});
        },
        [&] {
            t.SetLocalScale({1, 3, 1});
        },
        [&] {
            t.SetLocalPosition({4, 0, 0});
        },
        [&] {
            t.SetLocalRotation(EulerToQuat({10, 0, 20}));
        },
        [&] { t.SetParent(&parent, false); },
        [&] {
            t.Translate({1, 0, 0});
        },
        [&] { t.SetParent(nullptr, false); },
        [&] {
            t.Translate({0, 1, 0});
        },
        [&] {
            t.SetRotation(EulerToQuat({0, 0, 45}));
        },
        [&] {
            t.SetPosition({-2, 0, 1});
        },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                                glm::mat4_cast(t.LocalRotation()) *
                                glm::scale(glm::mat4(1.0f), t.LocalScale());
        const glm::mat4 expected = t.Parent() ? t.Parent()->LocalToWorld() * local : local;
        const glm::mat4& m = t.LocalToWorld();
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(glm::all(glm::epsilonEqual(m[c], expected[c], 1e-5f)))
                << "step " << i << ", column " << c;
    }
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeMoved) {
    SceneObject& p = Make("p");
    for (const char* n : {"x", "y", "z"}) Make(n, &p);
    Transform& pt = p.GetTransform();
    // The order goes from x, y, z to z, x, y; moving z to the end afterwards restores x, y, z,
    // with y at index 1.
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
    // Depth first, so the tag two levels down under a is met before the one on b, the second
    // child.
    EXPECT_EQ(root.GetComponentInChildren<Tag>(), &ta1);
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Tag>(), &tb);
    EXPECT_EQ(root.GetComponentInChildren<Tag>(true), &ta1);
    EXPECT_EQ(root.GetComponentsInChildren<Tag>(true), (std::vector<Tag*>{&ta1, &tb}));
    // The search upwards begins with the object itself, and it finds the tag here even though a,
    // the parent, is inactive.
    EXPECT_EQ(a1.GetComponentInParent<Tag>(), &ta1);
}

// --- parents scaled flat --------------------------------------------------------------------

// A child moved under a parent chain that flattens some direction (or shrinks it to a speck)
// with its world place kept: the place is reached where the chain allows it, else the nearest
// point it can reach stands in, finite, with one warning however often it is placed again.
struct FlatCase {
    const char* name;
    std::function<Transform&(TransformTest& t)> makeParent;  // the parent chain, its last link
    glm::vec3 expected;                                      // where the child at (3, 4, 5) ends up
    bool placed;                                             // reached exactly, without a warning
};
void PrintTo(const FlatCase& c, std::ostream* os) {
    *os << c.name;
}

const FlatCase FlatCases[] = {
    {"ScaledToZero",
     [](TransformTest& t) -> Transform& {
         Transform& p = t.Make("Parent").GetTransform();
         p.SetLocalPosition({5, 0, 0});
         p.SetLocalScale(glm::vec3(0.0f));
         return p;
     },
     {5, 0, 0},
     false},
    // Flat along its own y, tipped 90 degrees about x: the child keeps x and y, loses z.
    {"FlatOnOneTurnedAxis",
     [](TransformTest& t) -> Transform& {
         Transform& p = t.Make("Parent").GetTransform();
         p.SetLocalPosition({1, 1, 1});
         p.SetLocalEulerAngles({90, 0, 0});
         p.SetLocalScale({2, 0, 3});
         return p;
     },
     {3, 4, 1},
     false},
    // Flat on z above and below, a quarter turn about y between: only the world y is left
    // (the turn leaves a rounding speck of x, which must not count as an axis).
    {"FlatAtTwoLevels",
     [](TransformTest& t) -> Transform& {
         Transform& top = t.Make("Top").GetTransform();
         top.SetLocalScale({1, 1, 0});
         Transform& p = t.Make("Parent", &top.Owner()).GetTransform();
         p.SetLocalEulerAngles({0, 90, 0});
         p.SetLocalScale({1, 1, 0});
         return p;
     },
     {0, 4, 0},
     false},
    // Tiny but whole: an absolute threshold would call this flat.
    {"TinyButWhole",
     [](TransformTest& t) -> Transform& {
         Transform& p = t.Make("Parent").GetTransform();
         p.SetLocalEulerAngles({10, 20, 30});
         p.SetLocalScale(glm::vec3(1e-6f));
         return p;
     },
     {3, 4, 5},
     true},
};

class FlatParentTest : public TransformTest, public testing::WithParamInterface<FlatCase> {};

TEST_P(FlatParentTest, TheChildStaysFiniteAtTheNearestPointAndSaysSoOnce) {
    TestSupport::LogCapture log;
    Transform& parent = GetParam().makeParent(*this);
    Transform& child = Make("Child").GetTransform();
    child.SetPosition({3, 4, 5});
    child.SetParent(&parent, true);
    const glm::vec3 local = child.LocalPosition();
    ASSERT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z))
        << local.x << " " << local.y << " " << local.z;
    ExpectNear(child.Position(), GetParam().expected, 1e-3f);
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0}, 1e-3f);
    child.SetPosition({3, 4, 5});  // placed again: no second warning
    ExpectNear(child.Position(), GetParam().expected, 1e-3f);
    ASSERT_EQ(log.lines.size(), GetParam().placed ? 0u : 1u);
    if (!GetParam().placed) {
        EXPECT_EQ(log.lines[0].context, "Child");
        EXPECT_TRUE(log.Contains("cannot be placed")) << log.lines[0].message;
    }
}

INSTANTIATE_TEST_SUITE_P(Parents, FlatParentTest, testing::ValuesIn(FlatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random chains with zero scales here and there: wherever the child ends up, what is left of
// the way to the place asked for lies across every axis of the parent (the nearest point).
TEST_F(TransformTest, UnderRandomFlatChainsAChildGoesToTheNearestPoint) {
    TestSupport::LogCapture log;  // each flat chain's child warns
    std::uint64_t state = 2027;
    auto next = [&](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    for (int i = 0; i < 300; ++i) {
        SceneObject* top = nullptr;
        Transform* parent = nullptr;
        for (int level = 0; level < 1 + next(3); ++level) {
            SceneObject& o = Make("Level", parent ? &parent->Owner() : nullptr);
            if (!top) top = &o;
            parent = &o.GetTransform();
            parent->SetLocalPosition(glm::vec3(next(7), next(7), next(7)) - 3.0f);
            parent->SetLocalEulerAngles(glm::vec3(next(8), next(8), next(8)) * 45.0f +
                                        glm::vec3(next(40)));
            glm::vec3 scale(1 + next(3), 1 + next(3), 1 + next(3));
            if (next(2)) scale[next(3)] = 0.0f;
            parent->SetLocalScale(scale);
        }
        Transform& child = Make("Child", &parent->Owner()).GetTransform();
        const glm::vec3 wanted = glm::vec3(next(21), next(21), next(21)) - 10.0f;
        child.SetPosition(wanted);
        const glm::vec3 local = child.LocalPosition();
        ASSERT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z))
            << "chain " << i;
        const glm::vec3 left = wanted - child.Position();
        const glm::mat4 m = parent->LocalToWorld();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(glm::dot(left, glm::vec3(m[axis])), 0.0f, 1e-3f)
                << "chain " << i << ", axis " << axis;
        world.DestroyImmediate(*top);
    }
}

// --- change tracking ------------------------------------------------------------------------

// A watched leaf "Top/Middle/Leaf" with a sibling "Top/Other" and a child "Leaf/Below": each
// change says whether the leaf's world placement may have changed (its version changes and
// its watch is listed) and, the world matrix kept, whether the leaf's position is still right.
struct ChangeCase {
    const char* name;
    // The test applies this twice in a row, so an entry has to give the same result when repeated.
    std::function<void(Transform& top, Transform& leaf, Transform& other, Transform& below)> change;
    bool moves;
};
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

const ChangeCase ChangeCases[] = {
    {"OwnPosition",
     [](Transform&, Transform& l, Transform&, Transform&) {
         l.SetLocalPosition({0, 1, 0});
     },
     true},
    {"TopTurned",
     [](Transform& t, Transform&, Transform&, Transform&) {
         t.SetLocalEulerAngles({0, 90, 0});
     },
     true},
    {"TopScaled",
     [](Transform& t, Transform&, Transform&, Transform&) {
         t.SetLocalScale({2, 2, 2});
     },
     true},
    {"MovedUnderTheSibling",
     [](Transform&, Transform& l, Transform& o, Transform&) { l.SetParent(&o, false); }, true},
    {"OwnObjectDeactivated",
     [](Transform&, Transform& l, Transform&, Transform&) { l.Owner().SetActive(false); }, true},
    {"SiblingMoved",
     [](Transform&, Transform&, Transform& o, Transform&) {
         o.SetLocalPosition({9, 9, 9});
     },
     false},
    {"ChildMoved",
     [](Transform&, Transform&, Transform&, Transform& b) {
         b.SetLocalPosition({9, 9, 9});
     },
     false},
};

// Takes the fixture with its world from the plain tests and adds the table entry as a parameter.
class TransformChangeTest : public TransformTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(TransformChangeTest, AWatchHearsOfEveryChangeAboveItAndOfNothingElse) {
    Transform& top = Make("Top").GetTransform();
    top.SetLocalPosition({1, 0, 0});
    Transform& middle = Make("Middle", &top.Owner()).GetTransform();
    middle.SetLocalPosition({0, 0, 2});
    Transform& leaf = Make("Leaf", &middle.Owner()).GetTransform();
    leaf.SetLocalPosition({0, 0, 1});
    Transform& other = Make("Other", &top.Owner()).GetTransform();
    other.SetLocalPosition({-3, 0, 0});
    Transform& below = Make("Below", &leaf.Owner()).GetTransform();

    MovedList list;
    TransformWatch watch;
    watch.Start(leaf, list);
    std::vector<TransformWatch*> taken;
    // Starting already lists the watch. Without emptying the list here, the cases that move
    // nothing would still find one entry later on.
    list.Take(taken);
    ASSERT_EQ(taken, std::vector<TransformWatch*>{&watch}) << "listed when started";
    // 1 from the top, 2 from the middle and 1 from the leaf give (1, 0, 3). The read matters: only
    // a matrix that has been kept can go stale.
    ExpectNear(leaf.Position(), {1, 0, 3});  // the world matrices are now kept
    const std::uint64_t before = leaf.WorldVersion();

    GetParam().change(top, leaf, other, below);
    GetParam().change(top, leaf, other, below);  // twice: still listed once
    // Take replaces what the vector held: cases that move nothing expect it empty although the
    // watch was in it before.
    list.Take(taken);
    EXPECT_EQ(taken.size(), GetParam().moves ? 1u : 0u);
    // Deactivating the leaf lists its watch but leaves its world version alone, so that case
    // counts as a move without a new version.
    EXPECT_EQ(leaf.WorldVersion() != before, GetParam().moves && leaf.Owner().ActiveSelf());
    // The kept matrix agrees with one made from scratch along the chain.
    glm::mat4 expected(1.0f);
    std::vector<const Transform*> chain;
    // Inserting at the front puts the root first, the order in which the matrices have to be
    // multiplied.
    for (const Transform* t = &leaf; t; t = t->Parent()) chain.insert(chain.begin(), t);
    for (const Transform* t : chain)
        expected = expected * glm::translate(glm::mat4(1.0f), t->LocalPosition()) *
                   glm::mat4_cast(t->LocalRotation()) *
                   glm::scale(glm::mat4(1.0f), t->LocalScale());
    ExpectNear(leaf.Position(), glm::vec3(expected[3]));
}

// The names become part of the test names, so they have to be single words without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Changes, TransformChangeTest, testing::ValuesIn(ChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, AWatchOnADestroyedObjectLeavesItsList) {
    SceneObject& parent = Make("Parent");
    SceneObject& child = Make("Child", &parent);
    MovedList list;
    TransformWatch watch;
    watch.Start(child.GetTransform(), list);
    // The move puts the watch on the list, so finding the list empty at the end shows that
    // destruction took it off.
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    world.DestroyImmediate(parent);
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(watch.Watched(), nullptr);
}

}  // namespace
