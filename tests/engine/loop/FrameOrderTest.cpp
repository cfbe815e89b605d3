#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// Records the engine's own steps, as the modules that plug into them would see them.
class StepRecorder : public FrameSystem {
public:
    void PollInput() override { Journal().push_back("input"); }
    void PhysicsStep() override { Journal().push_back("physics"); }
    void BeforeUpdate() override { Journal().push_back("ui-routing"); }
    void AdvanceTweens() override { Journal().push_back("tweens"); }
    void Animate() override { Journal().push_back("animators"); }
    void AfterLateUpdate() override { Journal().push_back("ui-layout"); }
    void Present() override { Journal().push_back("present"); }
};

class Everything : public TestSupport::Recorder {
public:
    using Recorder::Recorder;
    void Delayed() { Note("delayed"); }

protected:
    void Start() override {
        Recorder::Start();
        StartTask(Loop());
        Invoke("Delayed", 0.0f);
    }
    void OnDestroy() override { Note("OnDestroy"); }
    Task Loop() {
        for (;;) {
            co_await WaitFrame();
            Note("task");
        }
    }
};

class FrameOrderTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        if (!TypeRegistry::Instance().Find<Everything>())
            TypeRegistry::Instance()
                .Register<Everything>("Test.Everything")
                .Operation("Delayed", &Everything::Delayed);
    }
    void SetUp() override {
        Journal().clear();
        loop.AddSystem(steps);
    }
    StepRecorder steps;
};

TEST_F(FrameOrderTest, OneFrameRunsTheElevenStepsInOrder) {
    // A physics interval equal to the frame time gives exactly one physics step per frame.
    Time::SetFixedDeltaTime(Step);
    Everything& e = Make("o").AddComponent<Everything>("b");
    Frame();
    Journal().clear();
    e.Invoke("Delayed", 0.0f);
    Everything& doomed = Make("doomed").AddComponent<Everything>("d");
    world.Destroy(doomed);
    Journal().clear();
    Frame();
    const std::vector<std::string> expected = {
        "input",          // 1
        "b.FixedUpdate",  // 3: physics-step hooks, then the collision update
        "physics",
        "d.Start",     // 4: the doomed behaviour's first frame; it is not destroyed yet
        "ui-routing",  // 5
        "b.Update",      "d.Update",
        "tweens",     // 6
        "b.task",     // 7: d's task, started this frame, waits for the next
        "b.delayed",  // 8: the call scheduled last frame, then d's from its Start
        "d.delayed",
        "animators",     // 9
        "b.LateUpdate",  // 10
        "d.LateUpdate",  "ui-layout",
        "d.OnDisable",  // 11
        "d.OnDestroy",   "present",
    };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(FrameOrderTest, PhysicsStepsFollowTheFixedInterval) {
    Time::SetFixedDeltaTime(0.02f);
    auto& r = Make("o").AddComponent<TestSupport::Recorder>();
    (void)r;
    int steps = 0;
    for (int i = 0; i < 30; ++i) {
        Journal().clear();
        Frame(1.0f / 30.0f);
        steps += static_cast<int>(std::count(Journal().begin(), Journal().end(), "physics"));
    }
    EXPECT_EQ(steps, 50);  // one second of frames at 50 steps a second
}

TEST_F(FrameOrderTest, TimeAdvancesScaledAndUnscaled) {
    Time::SetTimeScale(0.5f);
    Frames(3, 0.1f);
    EXPECT_NEAR(world.Clock().unscaledTime, 0.3, 1e-6);
    EXPECT_NEAR(world.Clock().gameTime, 0.15, 1e-6);
    EXPECT_FLOAT_EQ(world.Clock().deltaTime, 0.05f);
    EXPECT_EQ(world.Clock().frameCount, 3u);
    Frame(10.0f);  // a stall is cut to the maximum frame time
    EXPECT_FLOAT_EQ(world.Clock().unscaledDeltaTime, world.Clock().maximumDeltaTime);
}

}  // namespace
