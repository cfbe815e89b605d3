/*
 * Checks when the engine calls a behaviour's hooks as objects are created, switched, destroyed and
 * carried into another scene. Recorder components write each hook they receive into one shared
 * journal as "name.Hook"; a test acts on the world, runs frames, and compares the lines taken out
 * since its last look, so both the order and the absence of calls are tested. Whether a Frame
 * stands between an action and the check matters: without one, the hooks must have run inside the
 * call itself. Other tests cover links to destroyed objects, errors thrown in hooks and lookups by
 * type.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

using namespace Engine;
using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

class LifecycleTest : public TestSupport::WorldFixture {
protected:
    // The journal is shared by all tests in the program, so lines left by an earlier one are
    // cleared first.
    void SetUp() override {
        Journal().clear();
        Time::SetFixedDeltaTime(1000.0f);  // no physics steps in these journals
    }
    // Hands over the lines and leaves the journal empty, so each comparison covers what happened
    // since the previous call. Calling it without using the result discards the lines of the
    // setup.
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, CreationWaitsForAnInactiveObjectToBecomeActive) {
    SceneObject& o = Make("o");
    // Switched off before the component is added, because on an active object Awake and OnEnable
    // would run during AddComponent.
    o.SetActive(false);
    o.AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(Take().empty());

    o.SetActive(true);
    // No frame has run since SetActive, so both hooks came from inside that call; Start waits for
    // the next frame.
    EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, AnInactiveParentHoldsBackItsChildren) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent);
    parent.SetActive(false);
    child.AddComponent<Recorder>();
    // An object counts as active in the hierarchy when its own flag and those of its ancestors are
    // set. The child's own flag stays on, so switching the parent on is enough to wake it.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
}

// Start is owed once per behaviour: it stays pending while the behaviour is disabled, runs ahead
// of its first Update, and does not come back after another disable and enable.
TEST_F(LifecycleTest, FirstFrameHookRunsOnlyWhileActiveAndEnabled) {
    SceneObject& o = Make("o");
    Recorder& r = o.AddComponent<Recorder>();
    Take();
    r.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"r.OnDisable"}));  // no first-frame hook while disabled

    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    r.SetEnabled(false);
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(),
              (Lines{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));  // no second Start
}

TEST_F(LifecycleTest, DeactivationDisablesAndActivationEnablesAgain) {
    SceneObject& o = Make("o");
    o.AddComponent<Recorder>();
    Frame();
    Take();
    o.SetActive(false);
    // This frame adds nothing to the journal, as an inactive object gets no updates.
    Frame();
    o.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"r.OnDisable", "r.OnEnable"}));  // no second Awake
}

// A hook that switches other objects on or off while a subtree is being switched: each
// switch walks its own subtree, and the outer one carries on with the rest of its own.
class Switcher : public Recorder {
public:
    using Recorder::Recorder;
    SceneObject* onDisable = nullptr;  // activated from OnDisable
    SceneObject* onEnable = nullptr;   // deactivated from OnEnable

protected:
    void OnDisable() override {
        // Records its own line before switching the other object, so that the journal shows the
        // nested hooks after the one that caused them.
        Recorder::OnDisable();
        if (onDisable) onDisable->SetActive(true);
    }
    void OnEnable() override {
        Recorder::OnEnable();
        if (onEnable) onEnable->SetActive(false);
    }
};

// Board is switched while its first child, s, switches banner or hud from inside a hook. The
// nested switch has to finish completely before the outer one reaches "after".
TEST_F(LifecycleTest, HooksThatSwitchOtherObjectsNestInsideASwitch) {
    SceneObject& board = Make("board");
    SceneObject& banner = Make("banner");
    SceneObject& hud = Make("hud");
    banner.SetActive(false);
    Switcher& s = Make("switcher", &board).AddComponent<Switcher>("s");
    Make("after", &board).AddComponent<Recorder>("after");
    banner.AddComponent<Recorder>("banner");
    Make("inner", &banner).AddComponent<Recorder>("inner");
    hud.AddComponent<Recorder>("hud");
    Take();
    // Set after the components exist, since OnEnable already ran during AddComponent and would
    // have switched hud off too early.
    s.onDisable = &banner;
    s.onEnable = &hud;

    board.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"s.OnDisable", "banner.Awake", "banner.OnEnable", "inner.Awake",
                             "inner.OnEnable", "after.OnDisable"}));
    board.SetActive(true);
    // Banner is missing here because it stayed active from the first switch.
    EXPECT_EQ(Take(), (Lines{"s.OnEnable", "hud.OnDisable", "after.OnEnable"}));
    s.onDisable = s.onEnable = nullptr;  // the world's end disables it after the others go
}

// Destroy merely marks the object: it still gets the Update and LateUpdate of the next frame, and
// after those it is disabled and destroyed. Links to the object and to its component then both
// read as null.
TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject& o = Make("o");
    Recorder& r = o.AddComponent<Recorder>();
    Link<SceneObject> object = &o;
    Link<Recorder> recorder = &r;
    Frame();
    Take();

    world.Destroy(o);
    EXPECT_NE(object, nullptr) << "still there until the frame ends";
    Frame();
    EXPECT_EQ(Take(), (Lines{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(recorder, nullptr);
    EXPECT_FALSE(recorder);
}

TEST_F(LifecycleTest, DestroyImmediateTakesTheSubtreeAtOnce) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent);
    child.AddComponent<Recorder>("child");
    Link<SceneObject> childLink = &child;
    Take();
    // Naming the parent is enough: the child is disabled and destroyed within this call, with no
    // frame in between.
    world.DestroyImmediate(parent);
    EXPECT_EQ(Take(), (Lines{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(childLink, nullptr);
    EXPECT_TRUE(world.ActiveScene().Roots().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject& o = Make("o");
    Recorder& r = o.AddComponent<Recorder>();
    Link<Recorder> link = &r;
    world.Destroy(r);
    Frame();
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.ActiveScene().Roots().size(), 1u);
}

// A link that was never set and one whose target is gone behave alike: access through the arrow or
// Get throws, while TryGet returns null for callers that expect a missing target.
TEST_F(LifecycleTest, UsingANoneLinkThrowsTheMissingObjectError) {
    Link<SceneObject> never;
    EXPECT_THROW(static_cast<void>(never->name), MissingObjectError);
    SceneObject& o = Make("o");
    Link<SceneObject> link = &o;
    world.DestroyImmediate(o);
    EXPECT_THROW(link.Get(), MissingObjectError);
    EXPECT_EQ(link.TryGet(), nullptr);
}

// A failure inside a hook is logged and the rest of the frame goes on.
class UsesMissingLink : public Behaviour {
public:
    Link<SceneObject> target;
    int reached = 0;

protected:
    void Update() override {
        // The target is never set, so this line throws and the counter below stays at 0, which
        // proves that Update was cut short.
        target->name = "x";
        ++reached;
    }
};

TEST_F(LifecycleTest, TheLoopCatchesAMissingObjectAndTheFrameGoesOn) {
    TestSupport::LogCapture log;
    SceneObject& a = Make("a");
    auto& failing = a.AddComponent<UsesMissingLink>();
    // Created after the failing object, so its Update comes later in the same frame and shows that
    // the loop went on.
    SceneObject& b = Make("b");
    b.AddComponent<Recorder>("after");
    Frame();
    EXPECT_EQ(failing.reached, 0);
    EXPECT_TRUE(log.Contains("missing object")) << "the error is logged";
    ASSERT_FALSE(log.lines.empty());
    // The log entry carries the name of the object whose hook failed.
    EXPECT_EQ(log.lines.front().context, "a");
    auto lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "after.Update"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "after.LateUpdate"), lines.end());
}

// Execution order by class, ties in creation order.
class Early : public Recorder {
public:
    using Recorder::Recorder;
};
class Late : public Recorder {
public:
    using Recorder::Recorder;
};

TEST_F(LifecycleTest, ExecutionOrderByClassThenCreation) {
    SetExecutionOrder(typeid(Early), -10);
    SetExecutionOrder(typeid(Late), 10);
    // The creation order deliberately differs from the expected one; just plainA and plainB, which
    // share a class and so tie, keep theirs.
    Make("1").AddComponent<Late>("late");
    Make("2").AddComponent<Recorder>("plainA");
    Make("3").AddComponent<Early>("early");
    Make("4").AddComponent<Recorder>("plainB");
    Frame();
    Take();
    Frame();
    EXPECT_EQ(Take(), (Lines{"early.Update", "plainA.Update", "plainB.Update", "late.Update",
                             "early.LateUpdate", "plainA.LateUpdate", "plainB.LateUpdate",
                             "late.LateUpdate"}));
    // The order is stored per class and not in this world, so it is set back for the tests that
    // follow.
    SetExecutionOrder(typeid(Early), 0);
    SetExecutionOrder(typeid(Late), 0);
}

TEST_F(LifecycleTest, ABehaviourAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Behaviour {
    protected:
        void Update() override {
            // The flag limits this to one Recorder, although Update runs in both frames.
            if (!spawned) Owner().AddComponent<Recorder>("spawned");
            spawned = true;
        }
        bool spawned = false;
    };
    Make("o").AddComponent<Spawner>();
    Frame();
    // Awake and OnEnable ran inside AddComponent, but the newcomer gets neither Start nor
    // LateUpdate in the frame that created it.
    EXPECT_EQ(Take(), (Lines{"spawned.Awake", "spawned.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

// The Recorder on b is created first, yet the one under a is found first, because the search
// follows the scene's tree and not the order of creation. Switching a off hides its child as well.
TEST_F(LifecycleTest, FindOneByTypeSeesActiveObjectsInSceneOrder) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    Recorder& second = b.AddComponent<Recorder>();
    SceneObject& child = Make("child", &a);
    Recorder& first = child.AddComponent<Recorder>();
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &first);
    a.SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &second);
    b.SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneLoad) {
    SceneObject& keep = Make("keep");
    keep.AddComponent<Recorder>("keep");
    SceneObject& drop = Make("drop");
    drop.AddComponent<Recorder>("drop");
    Link<SceneObject> keepLink = &keep;
    Link<SceneObject> dropLink = &drop;
    world.KeepAcrossLoads(keep);
    Take();
    world.ActivateScene(world.NewStagingScene("next"));
    // The kept object adds no lines: it moves to the new scene without being disabled and enabled
    // again.
    EXPECT_EQ(Take(), (Lines{"drop.OnDisable", "drop.OnDestroy"}));
    EXPECT_NE(keepLink, nullptr);
    EXPECT_EQ(dropLink, nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), keep.GetComponent<Recorder>());
}

}  // namespace
