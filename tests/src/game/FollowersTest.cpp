// Objects that follow others: the snapping and gliding follower, and the name label that
// keeps above its runner at every physics step.
#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/FollowingController.h"
#include "src/game/FollowingPlayerNameController.h"
#include "support/RaceFixture.h"
#include "support/RaceScene.h"

using namespace Engine;
using Game::FollowingController;

namespace {

class FollowersTest : public TestSupport::RaceFixture {
protected:
    // Runs before the test body and without a frame, so a test can still move the objects before
    // the follower's first-frame hook. The pointers come from references returned by Make and are
    // not released here.
    FollowersTest() {
        target = &Make("Target");
        target->GetTransform().SetPosition({1, 2, 3});
        follower = &Make("Follower");
        follow = &follower->AddComponent<FollowingController>();
        follow->targetObject = target;
        follow->initRotation = {30, 0, 0};
    }
    glm::vec3 Where() const { return follower->GetTransform().Position(); }

    SceneObject* target;
    SceneObject* follower;
    FollowingController* follow;
};

TEST_F(FollowersTest, SnapsOntoItsTargetEveryFrameAndTakesItsRotationOnce) {
    // Placed far from the target to show that the first frame goes straight there, whatever the
    // distance.
    follower->GetTransform().SetPosition({50, 0, -7});
    Frame();
    EXPECT_EQ(Where(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(follower->GetTransform().EulerAngles().x, 30.0f, 1e-3f);
    for (float z : {3.5f, 9.0f, -4.0f}) {
        target->GetTransform().SetPosition({1, 2, z});
        Frame();
        EXPECT_EQ(Where(), glm::vec3(1, 2, z));
    }
    // Turning the target must not reach the follower, whose rotation was set from initRotation in
    // its first frame.
    target->GetTransform().SetEulerAngles({0, 90, 0});
    Frame();
    EXPECT_NEAR(follower->GetTransform().EulerAngles().x, 30.0f, 1e-3f) << "rotation left alone";
}

TEST_F(FollowersTest, GlidesToANewTargetWithinHalfASecondThenSnaps) {
    Frame();
    SceneObject& far = Make("Far");
    far.GetTransform().SetPosition({40, 0, 100});
    follow->SetTargetObject(&far);
    Frame();
    // One frame into the glide the follower has to be clearly short of the new target; a snap
    // would put the distance at 0.
    EXPECT_GT(glm::distance(Where(), glm::vec3(40, 0, 100)), 1.0f) << "on its way";
    EXPECT_GT(modules->tweens.RunningCount(), 0u);
    Frames(15);  // 0.5 s: the first glide has ended
    // 0 is the snapping mode, which the follower returns to by itself when the glide ends.
    EXPECT_EQ(follow->moveType, 0);
    far.GetTransform().SetPosition({41, 0, 100});
    // One frame more than the half second a glide lasts, so that a glide begun in the last gliding
    // frame has run out. Until then it could still pull the follower off its target.
    Frames(16);  // the glides still running end too
    EXPECT_EQ(Where(), glm::vec3(41, 0, 100));
    EXPECT_EQ(modules->tweens.RunningCount(), 0u);
}

TEST_F(FollowersTest, StandsStillOnceItsTargetIsGone) {
    Frame();
    world.DestroyImmediate(*target);
    // Moved after the target is destroyed: a follower still using the last known position would
    // jump back to (1, 2, 3).
    follower->GetTransform().SetPosition({5, 5, 5});
    Frames(3);
    EXPECT_EQ(Where(), glm::vec3(5, 5, 5));
}

TEST_F(FollowersTest, ANameLabelShowsTheNameAndKeepsItsOffsetAtEveryPhysicsStep) {
    LoadText(TestSupport::RaceScene()
                 .Runner("Blue", 3, 0, 1, false)
                 .Object({{"template", "name_label"},
                          {"name", "Label"},
                          {"overrides",
                           {{".",
                             {{"components",
                               {{"Game.FollowingPlayerNameController",
                                 {{"ctlCharacterMove", TestSupport::RaceScene::Ref(
                                                           "Blue", "Game.CharacterMoveController")},
                                  {"pos", {0, 2, 0}}}}}}}}}}})
                 .Text());
    Frame();
    EXPECT_EQ(Get<TextLabel>("Label/Text").GetText(), "Blue");
    // Moves the runner directly, without a race, so the label's change of place can only come from
    // following it.
    At("Blue").GetTransform().SetPosition({3, 0, 17});
    Frame();  // its physics step
    // The runner at (3, 0, 17) plus the offset (0, 2, 0). The comparison is exact, so a label one
    // step behind or still gliding would fail.
    EXPECT_EQ(At("Label").GetTransform().Position(), glm::vec3(3, 2, 17));
}

}  // namespace
