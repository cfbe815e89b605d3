/*
 * Checks calls that a behaviour schedules on itself, by operation name or by member function, to
 * run after a delay. The suite first registers Caller's operations with the type registry, which
 * gives them the names used for scheduling. Each test then schedules, steps the world frame by
 * frame, and reads either the frame numbers Caller noted or the count of calls the world still
 * holds.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class Caller : public Behaviour {
public:
    // Frame numbers rather than a counter, so one comparison shows both how often the operation
    // ran and when.
    std::vector<std::uint64_t> calls;
    std::vector<std::uint64_t> fadeOuts;
    void FadeIn() { calls.push_back(Time::FrameCount()); }
    void FadeOut() { fadeOuts.push_back(Time::FrameCount()); }
    void NotAnOperation() {}
};

class DelayedCallTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        // The registry outlives the suite and a repeated run enters here again, so the type is
        // registered only if absent.
        if (!TypeRegistry::Instance().Find<Caller>())
            TypeRegistry::Instance()
                .Register<Caller>("Test.Caller")
                .Operation("FadeIn", &Caller::FadeIn)
                .Operation("FadeOut", &Caller::FadeOut);
    }
    Caller& caller = Make("caller").AddComponent<Caller>();
};

TEST_F(DelayedCallTest, RunsOnceAfterTheDelay) {
    caller.Invoke("FadeIn", 0.5f);
    EXPECT_TRUE(caller.IsInvoking("FadeIn"));
    Frames(30);
    // 0.5 s falls on frame 15 at 1/30 s a frame; the 15 frames after it would show a second run.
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
    EXPECT_EQ(world.Delayed().Count(), 0u);
}

TEST_F(DelayedCallTest, CancelByName) {
    caller.Invoke("FadeIn", 0.1f);
    caller.CancelInvoke("FadeIn");
    Frames(10);
    EXPECT_TRUE(caller.calls.empty());
}

// Named by member function: the operation registered from it runs, not another of the class.
TEST_F(DelayedCallTest, AMemberFunctionNamesItsRegisteredOperation) {
    caller.Invoke(&Caller::FadeOut, 0.5f);
    EXPECT_TRUE(caller.IsInvoking("FadeOut"));
    EXPECT_TRUE(caller.IsInvoking(&Caller::FadeOut));
    EXPECT_FALSE(caller.IsInvoking(&Caller::FadeIn));
    Frames(30);
    EXPECT_EQ(caller.fadeOuts, (std::vector<std::uint64_t>{15}));
    EXPECT_TRUE(caller.calls.empty());

    caller.Invoke(&Caller::FadeIn, 0.1f);
    caller.CancelInvoke(&Caller::FadeIn);
    Frames(10);
    EXPECT_TRUE(caller.calls.empty());
}

TEST_F(DelayedCallTest, AMemberFunctionThatIsNoOperationIsAnErrorAtScheduling) {
    try {
        caller.Invoke(&Caller::NotAnOperation, 0.5f);
        // ADD_FAILURE does not return, so the count below is still checked.
        ADD_FAILURE() << "scheduled a member function that is not registered";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Test.Caller"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.Delayed().Count(), 0u);
}

}  // namespace
