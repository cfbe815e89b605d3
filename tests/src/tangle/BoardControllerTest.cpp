// The board's slides relative to the camera object, a show that follows a hide closely, and
// the puzzle being enabled after volumes enter the board's trigger volume.
#include <gtest/gtest.h>

#include "TangleFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "src/tangle/BoardController.h"

using namespace Engine;
using Game::BoardController;
using Game::GameData;
using Game::RopeGameController;

namespace {

// A board with its trigger, a disabled puzzle, the camera object, and a mover far away.
constexpr const char* BoardScene = R"({"objects": [
  {"name": "Cam", "position": [2, 10, -4]},
  {"name": "Board", "position": [50, 50, 50], "components": [
     {"type": "Game.BoardController",
      "ctlRopeGame": {"ref": "Board/Puzzle", "component": "Game.RopeGameController"},
      "objPlayerCamera": {"ref": "Cam"}},
     {"type": "Engine.BoxCollider", "size": [2, 2, 2], "isTrigger": true}],
   "children": [
     {"name": "Puzzle", "components": [{"type": "Game.RopeGameController", "enabled": false,
        "ropeList": [{"ref": "Board/Puzzle/R0"}], "otherList": [], "moveList": []}],
      "children": [{"name": "R0", "active": false}]}]},
  {"name": "Mover", "position": [0, -100, 0], "components": [
     {"type": "Engine.PhysicsBody"}, {"type": "Engine.SphereCollider", "radius": 0.5}]}]})";

class BoardControllerTest : public TestSupport::TangleFixture {
protected:
    void SetUp() override {
        TangleFixture::SetUp();
        LoadText(BoardScene);
        board = &FindComponent<BoardController>("Board");
        puzzle = &FindComponent<RopeGameController>("Board/Puzzle");
    }
    glm::vec3 Camera() { return Find("Cam").GetTransform().Position(); }
    glm::vec3 BoardAt() { return Find("Board").GetTransform().Position(); }
    // Shows the board the way the main controller does: activate, then show.
    void Show() {
        Find("Board").SetActive(true);
        board->ShowObject();
    }
    static constexpr int SlideFrames = 18;  // 0.6 s at 30 frames per second

    BoardController* board = nullptr;
    RopeGameController* puzzle = nullptr;
};

TEST_F(BoardControllerTest, HidesItselfAtTheFirstFrameThenSlidesInAndOutBesideTheCamera) {
    Frame();  // first frame: the hide starts from where the scene placed the board
    Frames(SlideFrames);
    EXPECT_EQ(BoardAt(), Camera() + BoardController::SlideOutEnd);
    EXPECT_FALSE(Find("Board").ActiveSelf()) << "hidden after the slide out";

    Find("Cam").GetTransform().SetPosition({-3, 12, 40});  // the camera has moved on
    GameData::SetPlayerObstacleCount(1);
    Show();
    EXPECT_EQ(BoardAt(), Camera() + BoardController::SlideInStart) << "placed at once";
    EXPECT_TRUE(Find("Board/Puzzle/R0").ActiveSelf()) << "the layout is applied first";
    Frames(SlideFrames - 1);
    EXPECT_NE(BoardAt(), Camera() + BoardController::ShownOffset) << "still sliding";
    Frame();
    EXPECT_EQ(BoardAt(), Camera() + BoardController::ShownOffset);

    board->HideObject();
    Frames(SlideFrames - 1);
    EXPECT_TRUE(Find("Board").ActiveSelf()) << "active while sliding out";
    Frame();
    EXPECT_EQ(BoardAt(), Camera() + BoardController::SlideOutEnd);
    EXPECT_FALSE(Find("Board").ActiveSelf());
}

TEST_F(BoardControllerTest, AShowWithinTheSlideOutEndsItAndTheBoardStays) {
    Frame();
    Frames(SlideFrames);
    Show();
    Frames(SlideFrames);
    board->HideObject();
    Frames(SlideFrames / 2);
    ASSERT_TRUE(board->IsSlidingOut());
    Show();
    EXPECT_FALSE(board->IsSlidingOut());
    Frames(SlideFrames * 2);
    EXPECT_TRUE(Find("Board").ActiveSelf()) << "the old hide must not deactivate the new show";
    EXPECT_EQ(BoardAt(), Camera() + BoardController::ShownOffset);
}

TEST_F(BoardControllerTest, EachEnteringVolumeEnablesThePuzzleHalfASecondLater) {
    Frame();
    Frames(SlideFrames);
    Show();
    Frames(SlideFrames);
    ASSERT_FALSE(puzzle->IsEnabled());
    Transform& mover = Find("Mover").GetTransform();

    for (int entry = 0; entry < 2; ++entry) {
        mover.SetPosition(BoardAt());
        Frame();  // the physics step of this frame reports the entry
        EXPECT_TRUE(board->IsInvoking("SetGameEnable")) << "entry " << entry;
        mover.SetPosition({0, -100, 0});
        Frames(13);  // 0.47 s
        EXPECT_EQ(puzzle->IsEnabled(), entry > 0) << "entry " << entry;
        Frames(2);
        EXPECT_TRUE(puzzle->IsEnabled()) << "entry " << entry;
        EXPECT_FALSE(board->IsInvoking("SetGameEnable"));
    }
}

TEST_F(BoardControllerTest, AMissingLinkStopsTheOperationThatMeetsIt) {
    Frame();
    Frames(SlideFrames);
    LoadText(
        R"({"objects": [{"name": "Board", "components": [{"type": "Game.BoardController"}]}]})");
    auto& lonely = FindComponent<BoardController>("Board");
    EXPECT_THROW(lonely.ShowObject(), MissingObjectError);
    EXPECT_THROW(lonely.HideObject(), MissingObjectError);
    TestSupport::LogCapture log;
    Frame();  // the first-frame hide fails, is logged, and the frame goes on
    EXPECT_TRUE(log.Contains("'Board', Game.BoardController.objPlayerCamera: the link to "));
    EXPECT_TRUE(Find("Board").ActiveSelf());
}

}  // namespace
