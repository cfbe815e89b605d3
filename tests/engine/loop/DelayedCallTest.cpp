/*
 * These tests schedule a method by its registered name and check when it runs, and that destroying
 * or cancelling stops it. The called method records the frame number, so a test sees both how
 * often and when it ran.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class Caller : public Behaviour {
public:
    std::vector<std::uint64_t> calls;
    void FadeIn() { calls.push_back(Time::FrameCount()); }
};

class DelayedCallTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        if (!TypeRegistry::Instance().Find<Caller>())
            TypeRegistry::Instance()
                .Register<Caller>("Test.Caller")
                .Operation("FadeIn", &Caller::FadeIn);
    }
    // Built with the fixture, so each test starts with a new component and an empty call list.
    Caller& caller = Make("caller").AddComponent<Caller>();
};

TEST_F(DelayedCallTest, RunsOnceAfterTheDelay) {
    caller.Invoke("FadeIn", 0.5f);
    EXPECT_TRUE(caller.IsInvoking("FadeIn"));
    // Runs twice the delay, so a call that wrongly repeated would show up as a second entry.
    Frames(30);
    // Frames last 1/30 s here, so 0.5 s is reached at frame 15.
    EXPECT_EQ(caller.calls, (std::vector<std::uint64_t>{15}));
    EXPECT_FALSE(caller.IsInvoking("FadeIn"));
}

TEST_F(DelayedCallTest, AnUnknownNameIsAnErrorAtScheduling) {
    // Differs from the registered name only in the case of one letter.
    EXPECT_THROW(caller.Invoke("Fadein", 0.5f), std::invalid_argument);
    EXPECT_EQ(world.Delayed().Count(), 0u);
}

TEST_F(DelayedCallTest, DestroyingTheBehaviourCancelsItsCalls) {
    caller.Invoke("FadeIn", 0.1f);
    world.Destroy(caller);
    Frames(10);
    // Asks the world and not the caller, which has been destroyed by now.
    EXPECT_EQ(world.Delayed().Count(), 0u);
}

TEST_F(DelayedCallTest, CancelByName) {
    caller.Invoke("FadeIn", 0.1f);
    caller.CancelInvoke("FadeIn");
    Frames(10);
    EXPECT_TRUE(caller.calls.empty());
}

}  // namespace
