#include <gtest/gtest.h>

#include <functional>

#include "TriggerLog.h"
#include "engine/io/Content.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/WorldFixture.h"

using namespace Engine;
using TestSupport::TriggerLog;

namespace {

class TriggerTest : public TestSupport::WorldFixture {
protected:
    // A collider with a trigger log on its object; with a body when `body` is set.
    template <class C>
    C& AddCollider(SceneObject& o, bool trigger, bool body) {
        C& c = o.AddComponent<C>();
        c.isTrigger = trigger;
        if (body) o.AddComponent<PhysicsBody>();
        Log(o);
        return c;
    }
    TriggerLog& Log(SceneObject& o) {
        if (auto* log = o.GetComponent<TriggerLog>()) return *log;
        TriggerLog& log = o.AddComponent<TriggerLog>();
        log.stepCounter = &step;
        return log;
    }
    void StepPhysics() {
        ++step;
        physics.Step();
    }

    PhysicsSystem physics;
    int step = 0;
};

using Lines = std::vector<std::string>;

// --- a mover stepped through a trigger ------------------------------------------------------

struct PassCase {
    const char* name;
    std::function<void(SceneObject& mover)> makeMover;    // gets a body
    std::function<void(SceneObject& volume)> makeVolume;  // a trigger, static
    float start;              // the mover's z before the first step; it moves 0.25 per step
    int enterStep;            // first step at which the shapes overlap
    int exitStep;             // first step at which they no longer do
    bool underChain = false;  // the volume sits under a rotated, scaled parent chain
};
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

// In every case the steps next to a touching position are at least 0.03 away from it.
const PassCase PassCases[] = {
    {"CapsuleThroughBox", [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
     [](SceneObject& o) {
         o.AddComponent<BoxCollider>().size = {2, 2, 2};
     },
     -3.1f, 7, 19},
    {"LyingCapsuleThroughBox",
     [](SceneObject& o) { o.AddComponent<CapsuleCollider>().direction = CapsuleDirection::Z; },
     [](SceneObject& o) {
         o.AddComponent<BoxCollider>().size = {2, 2, 2};
     },
     -3.1f, 5, 21},
    {"SphereThroughTurnedBox",  // a box turned 45 degrees meets the sphere with an edge
     [](SceneObject& o) { o.AddComponent<SphereCollider>(); },
     [](SceneObject& o) {
         o.AddComponent<BoxCollider>().size = {2, 2, 2};
         o.GetTransform().SetLocalEulerAngles({0, 45, 0});
     },
     -3.2f, 6, 21},
    {"BoxThroughSphere", [](SceneObject& o) { o.AddComponent<BoxCollider>(); },
     [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 1.0f; }, -3.1f, 7, 19},
    {"CapsuleThroughCrossingCapsule",  // segments cross at right angles: distance is |z|
     [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
     [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.direction = CapsuleDirection::X;
     },
     -3.1f, 9, 17},
    {"CapsuleThroughBoxUnderTurnedScaledParents",  // parent x scale 3 turned onto world z
     [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
     [](SceneObject& o) {
         o.AddComponent<BoxCollider>().size = {2, 2, 2};
     },
     -5.1f, 7, 35, true},
};

class PassTest : public TriggerTest, public testing::WithParamInterface<PassCase> {};

TEST_P(PassTest, OneEntryAndOneExitOnTheStepsWhereOverlapStartsAndEnds) {
    const PassCase& c = GetParam();
    SceneObject* parent = nullptr;
    if (c.underChain) {
        SceneObject& grand = Make("Grand");
        grand.GetTransform().SetLocalEulerAngles({0, 90, 0});
        parent = &Make("Parent", &grand);
        parent->GetTransform().SetLocalScale({3, 1, 1});
    }
    SceneObject& volume = Make("Volume", parent);
    c.makeVolume(volume);
    volume.GetComponent<Collider>()->isTrigger = true;
    TriggerLog& volumeLog = Log(volume);

    SceneObject& mover = Make("Mover");
    c.makeMover(mover);
    mover.AddComponent<PhysicsBody>();
    TriggerLog& moverLog = Log(mover);

    for (int k = 0; k <= c.exitStep + 3; ++k) {
        mover.GetTransform().SetPosition({0, 0, c.start + 0.25f * static_cast<float>(k)});
        StepPhysics();
    }
    ASSERT_EQ(moverLog.events.size(), 2u);
    EXPECT_TRUE(moverLog.events[0].entered);
    EXPECT_EQ(moverLog.events[0].step, c.enterStep + 1);  // step k runs as step number k + 1
    EXPECT_EQ(moverLog.events[0].other, "Volume");
    EXPECT_FALSE(moverLog.events[1].entered);
    EXPECT_EQ(moverLog.events[1].step, c.exitStep + 1);
    EXPECT_EQ(volumeLog.Lines(), (Lines{"enter Mover", "exit Mover"}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PassTest, testing::ValuesIn(PassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- which pairs report ---------------------------------------------------------------------

struct PairCase {
    const char* name;
    bool firstTrigger, firstBody, secondTrigger, secondBody;
    bool reports;
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

const PairCase PairCases[] = {
    {"TriggerAndBody", true, false, false, true, true},
    {"TriggerWithBodyAndStaticSolid", true, true, false, false, true},
    {"TwoTriggersOneBody", true, false, true, true, true},
    {"TwoStaticTriggers", true, false, true, false, false},
    {"StaticTriggerAndStaticSolid", true, false, false, false, false},
    {"TwoSolidBodies", false, true, false, true, false},
};

class PairTest : public TriggerTest, public testing::WithParamInterface<PairCase> {};

TEST_P(PairTest, ReportsOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    SceneObject& a = Make("A");
    AddCollider<BoxCollider>(a, c.firstTrigger, c.firstBody);
    SceneObject& b = Make("B");
    b.GetTransform().SetPosition({0.5f, 0, 0});
    AddCollider<SphereCollider>(b, c.secondTrigger, c.secondBody);
    StepPhysics();
    const Lines expectA = c.reports ? Lines{"enter B"} : Lines{};
    const Lines expectB = c.reports ? Lines{"enter A"} : Lines{};
    EXPECT_EQ(Log(a).Lines(), expectA);
    EXPECT_EQ(Log(b).Lines(), expectB);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PairTest, testing::ValuesIn(PairCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, CollidersOfOneBodyNeverPair) {
    SceneObject& runner = Make("Runner");
    runner.AddComponent<PhysicsBody>();
    AddCollider<CapsuleCollider>(runner, false, false);
    SceneObject& sensor = Make("Sensor", &runner);
    AddCollider<SphereCollider>(sensor, true, false);
    StepPhysics();
    EXPECT_TRUE(Log(runner).events.empty());
    EXPECT_TRUE(Log(sensor).events.empty());
}

TEST_F(TriggerTest, ABodyOnAParentHearsItsCollidersPairs) {
    SceneObject& runner = Make("Runner");
    runner.AddComponent<PhysicsBody>();
    TriggerLog& runnerLog = Log(runner);
    SceneObject& feet = Make("Feet", &runner);
    AddCollider<SphereCollider>(feet, false, false);
    SceneObject& gate = Make("Gate");
    AddCollider<BoxCollider>(gate, true, false);
    StepPhysics();
    EXPECT_EQ(runnerLog.Lines(), (Lines{"enter Gate"}));
    EXPECT_EQ(Log(feet).Lines(), (Lines{"enter Gate"}));
    EXPECT_EQ(Log(gate).Lines(), (Lines{"enter Feet"}));
}

// --- colliders moved by what lies above them ------------------------------------------------

// A static trigger three levels below "Top" and a body standing at the origin. Each case
// moves only "Top" (or, for the body's side, only the body's root) through a path that carries
// the volume over the body and out again; at every step the reported contact must match an
// exact test of the shapes as the transforms place them now.
struct AncestorCase {
    const char* name;
    bool moveBodySide;  // the body's collider sits three levels below the moved root instead
    std::function<void(Transform& top, int step)> move;
    int steps;
};
void PrintTo(const AncestorCase& c, std::ostream* os) {
    *os << c.name;
}

// Below its top the volume sits 4 units out along x; the body's collider sits at its root.
const AncestorCase AncestorCases[] = {
    {"SlidOnTheTop", false,
     [](Transform& t, int k) {
         t.SetPosition({-6.0f + 0.5f * static_cast<float>(k), 0, 0});
     },
     25},
    {"TurnedAboutTheTop", false,  // the top stands 4 units left: the volume swings past
     [](Transform& t, int k) {
         t.SetPosition({-4, 0, 0});
         t.SetLocalEulerAngles({0, -60.0f + 5.0f * static_cast<float>(k), 0});
     },
     25},
    {"ScaledWithTheTop", false,  // the top 4 units left: growing carries the volume across
     [](Transform& t, int k) {
         t.SetPosition({-4, 0, 0});
         t.SetLocalScale(glm::vec3(0.2f + 0.06f * static_cast<float>(k)));
     },
     30},
    {"BodyCarriedByItsRoot", true,
     [](Transform& t, int k) {
         t.SetPosition({0, 0, -6.0f + 0.5f * static_cast<float>(k)});
     },
     25},
};

class AncestorTest : public TriggerTest, public testing::WithParamInterface<AncestorCase> {
protected:
    // Top/Middle/Low/name, the chain's own placements not trivial; returns the deepest.
    SceneObject& Chain(const char* name, glm::vec3 offset) {
        SceneObject& top = Make(std::string(name) + "Top");
        SceneObject& middle = Make("Middle", &top);
        middle.GetTransform().SetLocalPosition(offset * 0.5f);
        SceneObject& low = Make("Low", &middle);
        low.GetTransform().SetLocalEulerAngles({0, 30, 0});
        SceneObject& leaf = Make(name, &low);
        leaf.GetTransform().SetLocalPosition(glm::inverse(EulerToQuat({0, 30, 0})) * offset * 0.5f);
        return leaf;
    }
};

TEST_P(AncestorTest, AColliderMovedOnlyThroughADistantAncestorEntersAndExits) {
    const AncestorCase& c = GetParam();
    const bool bodySide = c.moveBodySide;
    SceneObject& volume = bodySide ? Make("Volume") : Chain("Volume", {4, 0, 0});
    BoxCollider& box = AddCollider<BoxCollider>(volume, true, false);
    SceneObject& runner = bodySide ? Chain("Runner", {0, 0, 0}) : Make("Runner");
    CapsuleCollider& capsule = AddCollider<CapsuleCollider>(runner, false, false);
    Transform& top = *(bodySide ? runner : volume).GetTransform().Parent()->Parent()->Parent();
    (bodySide ? top.Owner() : runner).AddComponent<PhysicsBody>();
    // Other statics around, so that the moved one has neighbours in the sorted lists.
    for (int i = 0; i < 8; ++i) {
        SceneObject& other = Make("Other");
        other.GetTransform().SetPosition({-8.0f + 2.0f * i, 5, 3});
        AddCollider<SphereCollider>(other, true, false);
    }

    for (int k = 0; k <= c.steps; ++k) {
        c.move(top, k);
        StepPhysics();
        const bool overlap = ShapesOverlap(box.ComputeWorldShape(), capsule.ComputeWorldShape());
        EXPECT_EQ(physics.AreInContact(box, capsule), overlap) << "step " << k;
    }
    EXPECT_EQ(Log(volume).Lines(), (Lines{"enter Runner", "exit Runner"}));
}

INSTANTIATE_TEST_SUITE_P(Chains, AncestorTest, testing::ValuesIn(AncestorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A collider that stays put reads changed fields once told; without being told it keeps the
// shape it had (an unmoved collider is not looked at).
struct FieldCase {
    const char* name;
    std::function<void(BoxCollider& volume)> edit;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

const FieldCase FieldCases[] = {
    {"Size",
     [](BoxCollider& b) {
         b.size = {7, 1, 1};
     }},
    {"Center",
     [](BoxCollider& b) {
         b.center = {-3, 0, 0};
     }},
    {"Trigger",
     [](BoxCollider& b) {
         b.center = {-3, 0, 0};  // in reach from the start, but not a trigger yet
         b.isTrigger = true;
     }},
};

class FieldTest : public TriggerTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTest, AnUnmovedColliderReadsItsFieldsWhenMarkedChanged) {
    SceneObject& volume = Make("Volume");
    volume.GetTransform().SetPosition({3, 0, 0});
    BoxCollider& box =
        AddCollider<BoxCollider>(volume, std::string(GetParam().name) != "Trigger", false);
    SceneObject& runner = Make("Runner");
    AddCollider<SphereCollider>(runner, false, true);
    StepPhysics();
    ASSERT_TRUE(Log(runner).events.empty());

    GetParam().edit(box);
    StepPhysics();
    EXPECT_TRUE(Log(runner).events.empty()) << "read without being told";
    box.MarkChanged();
    StepPhysics();
    EXPECT_EQ(Log(runner).Lines(), (Lines{"enter Volume"}));
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldTest, testing::ValuesIn(FieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pair whose sides stay as they were is not tested again, step after step: it keeps its
// contact, and a side that only turns into a trigger (or back) is tested again all the same.
TEST_F(TriggerTest, AHeldPairKeepsItsContactUntilASideChangesEvenIfOnlyItsTriggerFlag) {
    SceneObject& volume = Make("Volume");
    BoxCollider& box = AddCollider<BoxCollider>(volume, false, false);
    SceneObject& runner = Make("Runner");
    AddCollider<SphereCollider>(runner, false, true);
    StepPhysics();
    StepPhysics();
    ASSERT_TRUE(Log(runner).events.empty()) << "no trigger on either side";

    box.isTrigger = true;
    box.MarkChanged();
    for (int i = 0; i < 3; ++i) StepPhysics();
    EXPECT_EQ(Log(runner).Lines(), (Lines{"enter Volume"})) << "entered once, then held";

    box.isTrigger = false;
    box.MarkChanged();
    StepPhysics();
    EXPECT_EQ(Log(runner).Lines(), (Lines{"enter Volume", "exit Volume"}));
}

// --- leaving the collision world ------------------------------------------------------------

TEST_F(TriggerTest, DisablingOrDeactivatingEndsAPairAtTheNextStep) {
    SceneObject& volume = Make("Volume");
    BoxCollider& box = AddCollider<BoxCollider>(volume, true, false);
    SceneObject& runner = Make("Runner");
    AddCollider<CapsuleCollider>(runner, false, true);
    StepPhysics();
    ASSERT_EQ(Log(runner).Lines(), (Lines{"enter Volume"}));

    box.SetEnabled(false);
    EXPECT_EQ(Log(runner).Count(false), 0);  // not inside the disable call
    StepPhysics();
    EXPECT_EQ(Log(runner).Lines(), (Lines{"enter Volume", "exit Volume"}));
    EXPECT_EQ(Log(volume).Lines(), (Lines{"enter Runner", "exit Runner"}));

    box.SetEnabled(true);
    StepPhysics();
    EXPECT_EQ(Log(runner).Count(true), 2);

    volume.SetActive(false);  // an inactive object's behaviours hear nothing
    StepPhysics();
    EXPECT_EQ(Log(runner).Count(false), 2);
    EXPECT_EQ(Log(volume).Count(false), 1);
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(TriggerTest, ADestroyedColliderEndsItsPairsSilently) {
    SceneObject& volume = Make("Volume");
    AddCollider<BoxCollider>(volume, true, false);
    SceneObject& runner = Make("Runner");
    AddCollider<CapsuleCollider>(runner, false, true);
    StepPhysics();
    world.DestroyImmediate(volume);
    StepPhysics();
    EXPECT_EQ(Log(runner).Lines(), (Lines{"enter Volume"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(TriggerTest, AHookThatMovesTheOtherSideIsSeenAtTheNextStep) {
    // A runner that backs off as soon as it enters: the exit follows one step later.
    class Bouncer : public Behaviour {
    protected:
        void OnTriggerEnter(Collider&) override { GetTransform().SetPosition({0, 0, -10}); }
    };
    SceneObject& volume = Make("Volume");
    AddCollider<BoxCollider>(volume, true, false);
    SceneObject& runner = Make("Runner");
    AddCollider<CapsuleCollider>(runner, false, true);
    runner.AddComponent<Bouncer>();
    StepPhysics();
    StepPhysics();
    EXPECT_EQ(Log(volume).Lines(), (Lines{"enter Runner", "exit Runner"}));
    EXPECT_EQ(Log(volume).events[1].step, 2);
}

TEST_F(TriggerTest, AHookThatThrowsAnythingIsLoggedAndTheOtherSideStillHears) {
    class Grumbler : public Behaviour {
    protected:
        void OnTriggerEnter(Collider&) override { throw 42; }
    };
    TestSupport::LogCapture capture;
    SceneObject& volume = Make("Volume");
    AddCollider<BoxCollider>(volume, true, false);
    SceneObject& runner = Make("Runner");
    AddCollider<CapsuleCollider>(runner, false, true);
    runner.AddComponent<Grumbler>();
    StepPhysics();
    EXPECT_EQ(Log(volume).Lines(), (Lines{"enter Runner"}));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].context, "Runner");
    EXPECT_NE(capture.lines[0].message.find(
                  "Grumbler.OnTriggerEnter failed: an exception not derived from std::exception"),
              std::string::npos)
        << capture.lines[0].message;
}

// --- the frame loop and animation -----------------------------------------------------------

class AnimatedTriggerTest : public TriggerTest {
protected:
    void SetUp() override {
        Content::SetRoot(TR_FIXTURES_DIR);
        Time::SetFixedDeltaTime(Step);  // one physics step per frame
        loop.AddSystem(physics);
        loop.AddSystem(animators);
    }
    AnimatorSystem animators{world};
};

TEST_F(AnimatedTriggerTest, AVolumeThatAnAnimationMovesAwayGivesAnExitAtTheNextStep) {
    // The board's clip lifts it 10 units per second; its half height 1.1 and the capsule's 1
    // part after 2.1 units, between frames 6 (2.0) and 7 (2.33) of the animation.
    SceneObject& board = Make("Board");
    BoxCollider& box = AddCollider<BoxCollider>(board, true, false);
    box.size = {2.2f, 2.2f, 2.2f};
    Make("Light", &board);
    Animator& animator = board.AddComponent<Animator>();
    animator.SetController(AnimationLibrary::LoadController("board_open"));
    animator.SetEnabled(false);
    SceneObject& runner = Make("Runner");
    AddCollider<CapsuleCollider>(runner, false, true);

    Frame();
    ASSERT_EQ(Log(runner).Lines(), (Lines{"enter Board"}));
    animator.SetEnabled(true);
    Frames(7);
    EXPECT_NEAR(board.GetTransform().Position().y, 70.0f / 30.0f, 1e-4f);
    EXPECT_EQ(Log(runner).Count(false), 0);
    Frame();  // its physics step sees the board where frame 7's animation left it
    EXPECT_EQ(Log(runner).Lines(), (Lines{"enter Board", "exit Board"}));
}

}  // namespace
