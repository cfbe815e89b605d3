// The standalone puzzle scene end to end: the board slides in, the stand-in runner enables the
// puzzle, and taps at the screen points of pieces and slots solve every layout.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PuzzleScene.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/tangle/BoardController.h"
#include "src/tangle/PuzzleSceneController.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Engine;
using Game::GameData;
using Game::PuzzleSceneController;
using Game::RopeGameController;

namespace {

using TestSupport::PuzzleSceneTest;

// --- every layout starts unsolved and is solved by lift and carry taps ------------------------

struct Carry {
    int piece;  // 1..3: Button1..Button3
    int slot;   // 1..5: Cube1..Cube5, left to right (row x -4, -2, 0, 2, 4)
};
struct SolveCase {
    int layout;
    std::vector<Carry> carries;  // the last one solves, none before does
};
void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << "layout " << c.layout;
}

class SolveEveryLayout : public PuzzleSceneTest, public testing::WithParamInterface<SolveCase> {};

TEST_P(SolveEveryLayout, LiftAndCarryTapsSolveItOnceWithTheSoundAndTheLock) {
    const SolveCase& c = GetParam();
    ShowLayout(c.layout);
    ASSERT_FALSE(scene->IsCleared());
    for (std::size_t i = 0; i < c.carries.size(); ++i) {
        const Carry& carry = c.carries[i];
        const glm::vec3 before = LocalOf(carry.piece);
        TapAndSettle(Piece(carry.piece));
        ASSERT_TRUE(game->IsSelected()) << "carry " << i << ": lifted";
        EXPECT_EQ(LocalOf(carry.piece), before + glm::vec3(0, 1, 0));

        Tap(*game->PlayerCamera(), Slot(carry.slot));
        ASSERT_TRUE(game->IsMoveWaiting()) << "carry " << i << ": the slot tap starts the carry";
        while (game->IsMoveWaiting()) Frame();
        // The frame in which the drop ended: the flags are up until the scene consumes them.
        const bool last = i + 1 == c.carries.size();
        EXPECT_EQ(GameData::isTangleClearForPlayer, last) << "carry " << i;
        EXPECT_EQ(GameData::isTangleClearForUi, last) << "carry " << i;
        EXPECT_EQ(game->IsDisableButton(), last) << "carry " << i;
        EXPECT_EQ(Playing("excellent"), last ? 1 : 0) << "carry " << i;
        EXPECT_FALSE(game->IsSelected());
        EXPECT_FLOAT_EQ(LocalOf(carry.piece).y, before.y) << "dropped back to its height";
        EXPECT_FLOAT_EQ(Piece(carry.piece).GetTransform().Position().x,
                        Slot(carry.slot).GetTransform().Position().x);
    }
    Frame();
    EXPECT_TRUE(scene->IsCleared());

    // Locked for 1.6 s: a tap on a piece does nothing.
    const glm::vec3 resting = LocalOf(1);
    TapAndSettle(Piece(1));
    EXPECT_FALSE(game->IsSelected());
    EXPECT_EQ(LocalOf(1), resting);
    Frames(50);
    EXPECT_FALSE(game->IsDisableButton());
    TapAndSettle(Piece(1));
    EXPECT_TRUE(game->IsSelected()) << "taps work again after the lock";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SolveEveryLayout,
    testing::Values(SolveCase{1, {{1, 1}}},
                    SolveCase{2, {{1, 3}, {2, 5}}},  // 0 > -4: still crossed, then 0 <= 4
                    SolveCase{3, {{2, 5}}},
                    SolveCase{4, {{1, 5}, {1, 1}}},  // 4 > -2, then -4 <= -2
                    SolveCase{5, {{3, 5}}}));

// --- the board as a newcomer meets it ----------------------------------------------------------

TEST_F(PuzzleSceneTest, EveryLayoutStartsUnsolvedWithItsPiecesOutOfOrder) {
    for (int layout = 1; layout <= 5; ++layout) {
        ShowLayout(layout);
        const int pieces = layout == 5 ? 3 : 2;
        bool ordered = true;
        for (int i = 1; i < pieces; ++i)
            ordered = ordered && Piece(i).GetTransform().Position().x <=
                                     Piece(i + 1).GetTransform().Position().x;
        EXPECT_FALSE(ordered) << "layout " << layout;
        EXPECT_EQ(Piece(3).ActiveSelf(), layout == 5)
            << "layout " << layout << ": the third piece shows with its rope only";
    }
}

// Where the camera shows a box-shaped object: the screen rectangle of its eight corners.
struct ScreenBox {
    glm::vec2 low{1e9f}, high{-1e9f};
    bool Inside(const ScreenBox& outer) const {
        return low.x >= outer.low.x && low.y >= outer.low.y && high.x <= outer.high.x &&
               high.y <= outer.high.y;
    }
};
ScreenBox SeenBox(const Camera& camera, const SceneObject& box) {
    ScreenBox b;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const glm::vec3 s =
                    camera.WorldToScreenPoint(box.GetTransform().TransformPoint({x, y, z}));
                b.low = glm::min(b.low, glm::vec2(s));
                b.high = glm::max(b.high, glm::vec2(s));
            }
    return b;
}

TEST_F(PuzzleSceneTest, EveryPieceStartsOnASlotAndEverythingStandsInsideTheFrame) {
    const Camera& camera = *game->PlayerCamera();
    const ScreenBox panel = SeenBox(camera, Find("TangleBoard/Face/Panel"));
    for (int layout = 1; layout <= 5; ++layout) {
        ShowLayout(layout);
        for (int slot = 1; slot <= 5; ++slot)
            EXPECT_TRUE(SeenBox(camera, Slot(slot)).Inside(panel))
                << "layout " << layout << ", slot " << slot;
        for (int piece = 1; piece <= 3; ++piece) {
            if (!Piece(piece).ActiveSelf()) continue;
            EXPECT_TRUE(SeenBox(camera, Find("TangleBoard/Face/Puzzle/Row/Button" +
                                             std::to_string(piece) + "/Body"))
                            .Inside(panel))
                << "layout " << layout << ", piece " << piece;
            bool onASlot = false;
            for (int slot = 1; slot <= 5; ++slot)
                onASlot = onASlot || std::abs(Piece(piece).GetTransform().Position().x -
                                              Slot(slot).GetTransform().Position().x) < 1e-4f;
            EXPECT_TRUE(onASlot) << "layout " << layout << ", piece " << piece;
        }
    }
}

TEST_F(PuzzleSceneTest, EqualXCountsAsOrdered) {
    ShowLayout(1);  // red at 4, blue at 0
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(3));  // red to blue's x
    Frame();                // the scene takes up the flags
    EXPECT_TRUE(scene->IsCleared());
}

TEST_F(PuzzleSceneTest, SolvingAgainAfterTheLockRaisesTheFlagsAndPlaysAgain) {
    ShowLayout(1);
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(1));
    Frame();
    ASSERT_TRUE(scene->IsCleared());
    Frames(60);  // the lock and the sound are over
    ASSERT_EQ(Playing("excellent"), 0);
    TapAndSettle(Piece(2));
    Tap(*game->PlayerCamera(), Slot(5));  // blue to the right: still in order
    while (game->IsMoveWaiting()) Frame();
    EXPECT_TRUE(GameData::isTangleClearForPlayer);
    EXPECT_EQ(Playing("excellent"), 1);
    EXPECT_TRUE(game->IsDisableButton());
}

TEST_F(PuzzleSceneTest, TheAgainButtonPutsMovedPiecesBackToTheLayout) {
    ShowLayout(2);
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(2));
    ASSERT_NE(LocalOf(1), glm::vec3(2, -5, 1));
    Click("Canvas/Again");
    EXPECT_EQ(GameData::TangleStartState[GameData::PlayerNo], 2);
    EXPECT_EQ(LocalOf(1), glm::vec3(2, -5, 1));
    EXPECT_EQ(LocalOf(2), glm::vec3(-4, -5, 0));
}

TEST_F(PuzzleSceneTest, TheNextLayoutButtonShowsTheBoardAgainWithTheNextCount) {
    ShowLayout(5);
    Click("Canvas/Next");
    EXPECT_EQ(GameData::TangleStartState[GameData::PlayerNo], 1) << "after 5 comes 1";
    EXPECT_EQ(scene->Layout(), 1);
    Frames(20);
    EXPECT_FALSE(Piece(3).ActiveSelf());
    EXPECT_EQ(LocalOf(1), glm::vec3(4, -5, 1));
}

// --- the scene's buttons while a piece moves --------------------------------------------------

struct ButtonDuringAMove {
    const char* name;
    bool carrying;       // false: pressed while the lift runs
    const char* button;  // "Canvas/Again" or "Canvas/Next"
    int layout;          // shown after the press
};
void PrintTo(const ButtonDuringAMove& c, std::ostream* os) {
    *os << c.name;
}

class ButtonDuringAMoveTest : public PuzzleSceneTest,
                              public testing::WithParamInterface<ButtonDuringAMove> {};

TEST_P(ButtonDuringAMoveTest, LaysEveryPieceInItsPlaceAndTheBoardPlaysOn) {
    const ButtonDuringAMove& c = GetParam();
    ShowLayout(2);
    Tap(*game->PlayerCamera(), Piece(1));
    if (c.carrying) {
        Settle();
        Tap(*game->PlayerCamera(), Slot(5));
        Frame();  // the carry travels
    }
    ASSERT_TRUE(game->IsMoveWaiting());
    Click(c.button);
    Frames(40);  // the old move's time, and the slide in
    ASSERT_EQ(scene->Layout(), c.layout);
    const glm::vec3 red{2, -5, 1};  // in layouts 2 and 3 alike
    EXPECT_EQ(LocalOf(1), red) << "the piece stands where the layout puts it";
    EXPECT_LT(glm::distance(Piece(1).GetTransform().Position(), Slot(4).GetTransform().Position()),
              2.0f)
        << "on the board, above its slot";
    EXPECT_FALSE(game->IsMoveWaiting());
    EXPECT_FALSE(game->IsSelected());
    EXPECT_FALSE(GameData::isTangleClearForPlayer) << "no drop, no test";
    TapAndSettle(Piece(1));
    EXPECT_EQ(LocalOf(1), red + glm::vec3(0, 1, 0)) << "a tap lifts it by one, as on a fresh board";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonDuringAMoveTest,
    testing::Values(ButtonDuringAMove{"AgainDuringACarry", true, "Canvas/Again", 2},
                    ButtonDuringAMove{"NextDuringACarry", true, "Canvas/Next", 3},
                    ButtonDuringAMove{"AgainDuringALift", false, "Canvas/Again", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleSceneTest, ACarryThatUndoesTheOrderTakesTheClearedStatusBack) {
    const TextLabel& status = FindComponent<TextLabel>("Canvas/Status");
    const std::string hint = status.GetText();
    ShowLayout(1);
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(1));  // red left of blue
    Frame();
    ASSERT_TRUE(scene->IsCleared());
    ASSERT_NE(status.GetText().find("Cleared!"), std::string::npos);
    Frames(60);  // the lock after the solution
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(5));  // red right of blue again
    Frame();
    EXPECT_FALSE(scene->IsCleared());
    EXPECT_EQ(status.GetText(), hint);
}

}  // namespace
