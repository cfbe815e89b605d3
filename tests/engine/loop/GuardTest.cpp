// Every boundary to user code is guarded the same way: any exception, standard or not, is
// caught at the call, logged in one format naming the object, the component and what was
// running, and the rest of the frame goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/loop/Task.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

// Throws from whichever boundary the case arms, standard or not.
class Thrower : public Behaviour {
public:
    // Compared as text with the name each method passes to Throw, so it has to match exactly;
    // empty means nothing is armed.
    std::string armed;  // the name of the boundary that throws
    bool standard = true;

    void Fail() { Throw("Fail"); }
    // The wait comes before the throw, so the exception leaves the coroutine when it is resumed
    // after the wait, not on its way to that first suspension.
    Task Failing() {
        co_await WaitFrame{};
        Throw("task");
    }
    // Does nothing unless its argument is the armed name. It disarms before throwing, because the
    // test runs two frames and a second throw from Update, for example, would log a second line.
    void Throw(const std::string& at) {
        if (at != armed) return;
        armed.clear();  // once
        if (standard) throw std::runtime_error("boom");
        // An int has no what() and is missed by a handler for std::exception, so this reaches the
        // catch-all path of the guard.
        throw 42;
    }

protected:
    void Start() override { Throw("Start"); }
    void Update() override { Throw("Update"); }
    void LateUpdate() override { Throw("LateUpdate"); }
    void FixedUpdate() override { Throw("FixedUpdate"); }
    void OnApplicationPause(bool) override { Throw("OnApplicationPause"); }
};

// Counts its own per-frame hooks: the frame went on past the failure.
class Counter : public Behaviour {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// Stays armed, unlike Thrower: each Animate call throws, so the number of frames run decides the
// number of log lines.
class BrokenSystem : public FrameSystem {
public:
    bool standard = true;
    void Animate() override {
        if (standard) throw std::runtime_error("boom");
        throw 42;
    }
};

struct GuardCase {
    const char* name;
    const char* armed;                              // the boundary that throws
    std::function<void(Thrower&, World&)> trigger;  // after arming; then two frames run
    const char* running;                            // what the message names as running
};
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

// The first four cases need no trigger, since a running frame calls those hooks by itself. The
// others must first send a pause, queue a delayed call or start a task. The last column differs
// from the armed name where the log describes the kind of call, as in "Fail (delayed call)".
const GuardCase GuardCases[] = {
    {"Start", "Start", [](Thrower&, World&) {}, "Start"},
    {"Update", "Update", [](Thrower&, World&) {}, "Update"},
    {"LateUpdate", "LateUpdate", [](Thrower&, World&) {}, "LateUpdate"},
    {"FixedUpdate", "FixedUpdate", [](Thrower&, World&) {}, "FixedUpdate"},
    {"Pause", "OnApplicationPause", [](Thrower&, World& w) { w.SendPause(true); },
     "OnApplicationPause"},
    {"DelayedCall", "Fail", [](Thrower& t, World&) { t.Invoke("Fail", 0.0f); },
     "Fail (delayed call)"},
    {"FrameTask", "task", [](Thrower& t, World&) { t.StartTask(t.Failing()); }, "frame task"},
};

class GuardTest : public TestSupport::WorldFixture,
                  public testing::WithParamInterface<std::tuple<GuardCase, bool>> {
protected:
    // The registry is a singleton that outlives the suite, so the type is added just when it is
    // not there yet. The name given here is the prefix the expected message starts with, and
    // "Fail" is the operation name the delayed-call case passes to Invoke.
    static void SetUpTestSuite() {
        if (!TypeRegistry::Instance().Find<Thrower>())
            TypeRegistry::Instance()
                .Register<Thrower>("Test.Thrower")
                .Operation("Fail", &Thrower::Fail);
    }
};

TEST_P(GuardTest, TheFailureIsLoggedOnceInOneFormatAndTheFrameGoesOn) {
    const auto& [c, standard] = GetParam();
    TestSupport::LogCapture log;
    Thrower& thrower = Make("Pitcher").AddComponent<Thrower>();
    Counter& counter = Make("Witness").AddComponent<Counter>();
    // Both fields are set before the trigger runs, because a pause is sent straight away inside it
    // and would otherwise find nothing armed.
    thrower.armed = c.armed;
    thrower.standard = standard;
    c.trigger(thrower, world);
    Frames(2);

    const std::string reason = standard ? "boom" : "an exception not derived from std::exception";
    // An ASSERT, since the lines below index the first entry and must not run on an empty list.
    ASSERT_EQ(log.lines.size(), 1u) << "once, for the one failing call";
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].context, "Pitcher");
    EXPECT_EQ(log.lines[0].message,
              std::string("Test.Thrower.") + c.running + " failed: " + reason);
    // One update per frame over two frames: a failure that cut its frame short before the witness
    // ran would leave 1.
    EXPECT_EQ(counter.updates, 2) << "the other behaviours' hooks still ran";
}

INSTANTIATE_TEST_SUITE_P(Boundaries, GuardTest,
                         testing::Combine(testing::ValuesIn(GuardCases), testing::Bool()),
                         [](const auto& info) {
                             // Joins both parameters into one unique name, such as UpdateStandard
                             // and UpdateNonStandard; seven cases with two kinds give 14 tests.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Standard" : "NonStandard");
                         });

class FrameSystemGuardTest : public TestSupport::WorldFixture,
                             public testing::WithParamInterface<bool> {};

TEST_P(FrameSystemGuardTest, AFailingStepNamesTheSystemAndTheFrameGoesOn) {
    TestSupport::LogCapture log;
    BrokenSystem broken;
    broken.standard = GetParam();
    loop.AddSystem(broken);
    Counter& counter = Make("Witness").AddComponent<Counter>();
    Frame();
    // The loop belongs to the fixture and outlives this local system, so the system is taken out
    // before it is destroyed.
    loop.RemoveSystem(broken);
    ASSERT_EQ(log.lines.size(), 1u);
    // A system sits on no scene object, so there is no object name to report.
    EXPECT_EQ(log.lines[0].context, "");
    EXPECT_NE(log.lines[0].message.find("BrokenSystem.Animate failed: "), std::string::npos)
        << log.lines[0].message;
    EXPECT_EQ(counter.updates, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameSystemGuardTest, testing::Bool());

TEST(BeforeFirstSceneLoadGuard, AFailingHookIsLoggedAndTheSceneStillLoads) {
    static bool armed = false;  // the hook stays registered for the process: armed here only
    // Keeps a repeated run in the same process from adding the hook twice, which would log two
    // lines.
    static bool added = false;
    if (!added) {
        World::AddBeforeFirstSceneLoad([] {
            if (armed) throw 42;
        });
        added = true;
    }
    armed = true;
    TestSupport::LogCapture log;
    {
        World world;
        world.ActivateScene(world.NewStagingScene("Scene"));
    }
    // Disarmed before the first ASSERT: a failed one returns at once and would leave the hook
    // throwing in later tests' worlds.
    armed = false;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].message,
              "World.before-first-scene-load hook failed: an exception not derived from "
              "std::exception");
}

}  // namespace
