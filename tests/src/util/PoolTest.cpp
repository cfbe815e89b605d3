/*
 * Checks pools that keep idle instances and hand them out again, first in, first out. Retain puts
 * an instance into the pool and Release takes one out through a link, returning false and clearing
 * the link when none is left. One typed suite runs the shared rules against a plain pool object
 * and a pool that is itself a scene component. The remaining tests cover where they differ: the
 * plain pool leaves an instance where it is, while the component pool moves it under its own
 * object.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "src/util/ComponentPool.h"
#include "src/util/PoolBase.h"
#include "support/WorldFixture.h"

namespace {

struct Token : Engine::Behaviour {};

struct PlainPool : Fwk::Core::PoolBase<Token> {};
struct ScenePool : Fwk::Core::ComponentPool<Token> {};

static_assert(!std::is_constructible_v<Fwk::Core::PoolBase<Token>>, "only derived pools are made");
static_assert(!std::is_copy_constructible_v<PlainPool>, "a copy would hand instances out twice");

// The same cases for both pools: a plain object, and a component on its own scene object.
template <class P>
class PoolTest : public TestSupport::WorldFixture {
protected:
    // A component pool has to be added to a scene object, whose world then owns it, while the
    // plain pool is owned by the fixture. The branch that does not apply is not instantiated for
    // that pool type.
    void SetUp() override {
        if constexpr (std::is_base_of_v<Engine::Component, P>) {
            pool = &Make("Pool").template AddComponent<P>();
        } else {
            _owned = std::make_unique<P>();
            pool = _owned.get();
        }
    }
    Token& MakeToken(const char* name) { return Make(name).template AddComponent<Token>(); }

    // Never owns the pool: it points either into the world or at the object held by _owned.
    P* pool = nullptr;

private:
    std::unique_ptr<P> _owned;
};

using Pools = testing::Types<PlainPool, ScenePool>;
TYPED_TEST_SUITE(PoolTest, Pools);

// The link starts out set, so the null check proves that a failed Release clears it and does not
// just leave it alone. The members are reached through this because the fixture is a dependent
// base class here.
TYPED_TEST(PoolTest, NewPoolHandsOutNothing) {
    Token& other = this->MakeToken("other");
    Engine::Link<Token> out = other;
    EXPECT_FALSE(this->pool->Release(out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(this->pool->GetPoolCount(), 0);
}

TYPED_TEST(PoolTest, HandsOutInTheOrderOfRetain) {
    Token& a = this->MakeToken("a");
    Token& b = this->MakeToken("b");
    this->pool->Retain(a);
    this->pool->Retain(b);
    EXPECT_EQ(this->pool->GetPoolCount(), 2);
    ASSERT_EQ(this->pool->Pool().size(), 2u);
    // Looking at the front entry does not take it out: the Release calls below still hand out both
    // instances.
    EXPECT_EQ(this->pool->Pool().front(), &a);

    Engine::Link<Token> out;
    EXPECT_TRUE(this->pool->Release(out));
    EXPECT_EQ(out, &a);
    EXPECT_TRUE(this->pool->Release(out));
    EXPECT_EQ(out, &b);
    EXPECT_FALSE(this->pool->Release(out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(this->pool->GetPoolCount(), 0);
}

// A duplicate entry would let two users receive the same instance, so the second Release must find
// nothing.
TYPED_TEST(PoolTest, RetainTwiceKeepsOneEntry) {
    Token& a = this->MakeToken("a");
    this->pool->Retain(a);
    this->pool->Retain(a);
    EXPECT_EQ(this->pool->GetPoolCount(), 1);
    Engine::Link<Token> out;
    EXPECT_TRUE(this->pool->Release(out));
    EXPECT_FALSE(this->pool->Release(out));
}

TYPED_TEST(PoolTest, DestroyEmptiesAtOnceAndObjectsGoAtTheEndOfTheFrame) {
    this->pool->Destroy();  // empty: nothing happens
    EXPECT_EQ(this->pool->GetPoolCount(), 0);

    Token& a = this->MakeToken("a");
    Token& b = this->MakeToken("b");
    Token& out = this->MakeToken("handed out");
    // This instance goes in and straight out again before the others arrive, so the pool has known
    // it but no longer lists it when Destroy runs.
    this->pool->Retain(out);
    Engine::Link<Token> handedOut;
    ASSERT_TRUE(this->pool->Release(handedOut));
    this->pool->Retain(a);
    this->pool->Retain(b);
    // Links become null once their target is destroyed, so they can be tested after the frame,
    // when the plain references a and b would dangle. One watches the scene object and the other
    // the component, to show that both go.
    const Engine::Link<Engine::SceneObject> objectA = a.Owner();
    const Engine::Link<Token> tokenB = b;

    this->pool->Destroy();
    EXPECT_EQ(this->pool->GetPoolCount(), 0);
    EXPECT_NE(objectA, nullptr) << "destruction waits for the end of the frame";
    EXPECT_NE(tokenB, nullptr);

    this->Frame();
    EXPECT_EQ(objectA, nullptr);
    EXPECT_EQ(tokenB, nullptr);
    EXPECT_NE(handedOut, nullptr) << "handed-out instances are untouched";

    this->pool->Retain(*handedOut);  // still usable
    EXPECT_EQ(this->pool->GetPoolCount(), 1);
}

// Token a is destroyed while it is still at the front of the pool. A single Release must pass over
// the dead entry and return b, and the call after that finds the pool empty.
TYPED_TEST(PoolTest, InstanceDestroyedWhileIdleIsSkipped) {
    Token& a = this->MakeToken("a");
    Token& b = this->MakeToken("b");
    this->pool->Retain(a);
    this->pool->Retain(b);
    this->world.DestroyImmediate(a.Owner());

    Engine::Link<Token> out;
    EXPECT_TRUE(this->pool->Release(out));
    EXPECT_EQ(out, &b);
    EXPECT_FALSE(this->pool->Release(out));
}

// Neither Retain nor Release switches an object on or off, so an instance put away inactive comes
// back inactive and its user must activate it.
TYPED_TEST(PoolTest, RetainLeavesActivityAlone) {
    Token& a = this->MakeToken("a");
    a.Owner().SetActive(false);
    this->pool->Retain(a);
    Engine::Link<Token> out;
    ASSERT_TRUE(this->pool->Release(out));
    EXPECT_FALSE(out->Owner().ActiveSelf());
}

using PlainPoolTest = TestSupport::WorldFixture;

TEST_F(PlainPoolTest, RetainDoesNotMoveTheInstance) {
    PlainPool pool;
    Engine::SceneObject& parent = Make("parent");
    Token& a = Make("a", &parent).AddComponent<Token>();
    pool.Retain(a);
    EXPECT_EQ(a.GetTransform().Parent(), &parent.GetTransform());
}

class ComponentPoolTest : public TestSupport::WorldFixture {
protected:
    static void ExpectNear(glm::vec3 got, glm::vec3 want, const char* what) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " [" << i << "]";
    }

    Engine::SceneObject& poolObject = Make("Pool");
    // Members are initialised in the order of their declaration, so poolObject has to stay above
    // this line.
    ScenePool& pool = poolObject.AddComponent<ScenePool>();
};

// Both the pool and the old parent are moved and turned, so merely keeping the local values would
// shift the instance. Its local transform has to be recomputed on the move: under a pool scaled by
// 2, a world scale of 0.5 needs a local scale of 0.25.
TEST_F(ComponentPoolTest, RetainGathersUnderThePoolKeepingWorldPlacement) {
    poolObject.GetTransform().SetPosition({10, 0, -4});
    poolObject.GetTransform().SetEulerAngles({0, 90, 0});
    poolObject.GetTransform().SetLocalScale(glm::vec3(2.0f));

    Engine::SceneObject& elsewhere = Make("Elsewhere");
    elsewhere.GetTransform().SetPosition({-3, 1, 2});
    elsewhere.GetTransform().SetEulerAngles({0, -30, 0});
    Token& a = Make("a", &elsewhere).AddComponent<Token>();
    Engine::Transform& t = a.GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 45, 0});
    t.SetLocalScale(glm::vec3(0.5f));

    // The world values must be read before Retain, since the same transform is changed by the
    // move.
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 scale = t.LossyScale();

    pool.Retain(a);
    EXPECT_EQ(t.Parent(), &poolObject.GetTransform());
    ExpectNear(t.Position(), position, "position");
    ExpectNear(t.LossyScale(), scale, "scale");
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), rotation)), 1.0f, 1e-5f) << "rotation";
}

// An instance that is already listed is left as it is, even if somebody has given it another
// parent since. The repeated call neither adds an entry nor pulls it back under the pool.
TEST_F(ComponentPoolTest, SecondRetainDoesNotMoveTheInstanceAgain) {
    Token& a = Make("a").AddComponent<Token>();
    pool.Retain(a);
    Engine::SceneObject& other = Make("Other");
    a.GetTransform().SetParent(&other.GetTransform());

    pool.Retain(a);
    EXPECT_EQ(a.GetTransform().Parent(), &other.GetTransform());
    EXPECT_EQ(pool.GetPoolCount(), 1);
}

// The token sits on the pool's own object, so gathering it would make that transform its own
// child. The exception must leave the list unchanged, otherwise the pool could later hand out an
// instance it had refused.
TEST_F(ComponentPoolTest, InstanceAboveThePoolIsRefusedAndNotListed) {
    Token& own = poolObject.AddComponent<Token>();
    EXPECT_THROW(pool.Retain(own), std::invalid_argument);
    EXPECT_EQ(pool.GetPoolCount(), 0);
}

}  // namespace
