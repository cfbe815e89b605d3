// Putting a row of lane boards back for the next race, on the fixture clip board_open (1 s,
// once, the object rising 10 units, its Light switched off at 0.5 s).
#include <gtest/gtest.h>

#include "FixtureAnimations.h"
#include "src/GameTypes.h"
#include "src/tangle/BoardColumnController.h"

using namespace Engine;
using Game::BoardColumnController;

namespace {

class BoardColumnControllerTest : public TestSupport::FixtureAnimations {
protected:
    void SetUp() override {
        FixtureAnimations::SetUp();
        Game::RegisterGameTypes();  // a report names the field by its registered name
        column = &Make("Column40").AddComponent<BoardColumnController>();
    }
    // A lane board's volume with its opening animator, disabled as the scene has it.
    Animator& Board(float x) {
        SceneObject& board = Make("Volume", &Make("Lane" + std::to_string(int(x)) + "Board40"));
        board.GetTransform().SetPosition({x, 1, 40});
        Make("Light", &board);
        Animator& a = Play(board, "board_open");
        a.SetEnabled(false);
        column->animatorBoardOpen.emplace_back(a);
        return a;
    }

    BoardColumnController* column = nullptr;
};

TEST_F(BoardColumnControllerTest, OpenedBoardsAreClosedAndPlayTheirOpeningAgainFromTheStart) {
    Animator& open = Board(-3);
    Animator& halfOpen = Board(0);
    Animator& closed = Board(3);
    // Gives three different states: open runs 5 + 8 frames, 1.3 s and past the clip's end,
    // halfOpen runs 0.8 s, and closed never starts.
    open.SetEnabled(true);
    Frames(5, 0.1f);
    halfOpen.SetEnabled(true);
    Frames(8, 0.1f);  // open: done; halfOpen: 0.8 s in
    ASSERT_FLOAT_EQ(open.GetTransform().Position().y, 10.0f);
    ASSERT_FALSE(open.GetTransform().Find("Light")->Owner().ActiveSelf());

    column->InitAnimator();
    for (Animator* a : {&open, &halfOpen, &closed}) {
        EXPECT_FALSE(a->IsEnabled());
        EXPECT_EQ(a->CurrentStateInfo().normalizedTime, 0.0f);
        EXPECT_EQ(a->GetTransform().Position().y, 1.0f) << "the loaded pose";
        EXPECT_TRUE(a->GetTransform().Find("Light")->Owner().ActiveSelf());
    }
    // These 0.3 s must not move a disabled board. Once enabled, it has to begin at time 0: 0.2 s
    // of a 10 unit rise in 1 s is y = 2, while a resumed clip would still be at 10.
    Frames(3, 0.1f);
    EXPECT_EQ(open.GetTransform().Position().y, 1.0f) << "stays closed until enabled";
    open.SetEnabled(true);
    Frames(2, 0.1f);
    EXPECT_NEAR(open.GetTransform().Position().y, 2.0f, 1e-4f) << "0.2 s into the opening";
}

TEST_F(BoardColumnControllerTest, AMissingAnimatorIsReportedAndTheOthersAreStillReset) {
    TestSupport::LogCapture log;
    Animator& first = Board(-3);
    // Lies at index 1 between two valid links, so resetting the last board proves that the loop
    // goes on.
    column->animatorBoardOpen.emplace_back();  // never set
    Animator& last = Board(3);
    first.SetEnabled(true);
    last.SetEnabled(true);
    // Lifts both boards off the loaded height, so the 1 checked below can come just from the
    // reset.
    Frames(3, 0.1f);
    column->InitAnimator();
    EXPECT_FALSE(first.IsEnabled());
    EXPECT_FALSE(last.IsEnabled());
    EXPECT_EQ(last.GetTransform().Position().y, 1.0f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].message.find("'Column40'"), std::string::npos);
    EXPECT_NE(log.lines[0].message.find("animatorBoardOpen[1]"), std::string::npos);
    EXPECT_NE(log.lines[0].message.find("not set"), std::string::npos);
}

}  // namespace
