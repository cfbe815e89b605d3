// The standalone puzzle scene end to end: the board slides in, the stand-in runner enables the
// puzzle, and taps at the screen points of pieces and slots solve every layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TangleFixture.h"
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

class PuzzleSceneTest : public TestSupport::TangleFixture {
protected:
    void SetUp() override {
        TangleFixture::SetUp();
        Prepare();
        LoadContent("scenes/puzzle.json");
        game = &FindComponent<RopeGameController>("TangleBoard");
        scene = &FindComponent<PuzzleSceneController>("Puzzle Scene");
        Frames(45);  // the board slides in and the runner's arrival enables the puzzle
        ASSERT_TRUE(game->IsEnabled()) << "enabled by the runner in the board's trigger volume";
        ASSERT_NE(game->PlayerCamera(), nullptr);
    }
    SceneObject& Piece(int n) {
        return Find("TangleBoard/Face/Puzzle/Row/Button" + std::to_string(n));
    }
    SceneObject& Slot(int n) {
        return Find("TangleBoard/Face/Puzzle/Row/Cube" + std::to_string(n));
    }
    // Taps the object and runs frames until the move it started has ended (at most 1 s).
    void TapAndSettle(const SceneObject& target) {
        Tap(*game->PlayerCamera(), target);
        for (int i = 0; i < 30 && game->IsMoveWaiting(); ++i) Frame();
    }
    void ShowLayout(int layout) {
        scene->ShowLayout(layout);
        Frames(20);  // the slide in
    }
    // Taps the centre of a UI button: pressed, then released on it.
    void Click(std::string_view path) {
        const auto corners = FindComponent<UiRect>(path).WorldCorners();
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        while (Input::QueuedCount() > 0) Frame();
        Input::QueueTap({centre.x, centre.y});
        Frames(2);
    }
    glm::vec3 LocalOf(int piece) { return Piece(piece).GetTransform().LocalPosition(); }
    // Before the scene loads, with the content root set.
    virtual void Prepare() {}

    RopeGameController* game = nullptr;
    PuzzleSceneController* scene = nullptr;
};

// --- every layout starts unsolved and is solved by lift and carry taps ------------------------

struct Carry {
    int piece;  // 1..3: Button1..Button3
    int slot;   // 1..3: Cube1..Cube3, left to right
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
                    SolveCase{2, {{1, 2}, {2, 3}}},  // 0 > -4: still crossed, then 0 <= 4
                    SolveCase{3, {{2, 3}}},
                    SolveCase{4, {{1, 3}, {1, 1}}},  // 4 > -2, then -4 <= -2
                    SolveCase{5, {{3, 3}}}));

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

TEST_F(PuzzleSceneTest, EqualXCountsAsOrdered) {
    ShowLayout(1);  // red at 4, blue at 0
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(2));  // red to blue's x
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
    Tap(*game->PlayerCamera(), Slot(3));  // blue to the right: still in order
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

// --- a sound that cannot play changes nothing -------------------------------------------------

// The solution's sound broken on disk, or gone after the scene loaded: the flags, the lock of
// 1.6 s and the next solution are as with the sound, and the failure is logged once.
class PuzzleWithoutItsSound : public PuzzleSceneTest, public testing::WithParamInterface<bool> {
protected:
    void Prepare() override {
        std::filesystem::copy(TR_CONTENT_DIR, content.path,
                              std::filesystem::copy_options::recursive);
        Engine::Content::SetRoot(content.path);
        if (!GetParam()) TestSupport::WriteBytes(Sound(), "RIFF, but no sound at all");
    }
    std::filesystem::path Sound() const { return content / "sounds/excellent.wav"; }

    TestSupport::TempFolder content{"content"};
};

TEST_P(PuzzleWithoutItsSound, SolvesAndLocksAsWithIt) {
    if (GetParam()) std::filesystem::remove(Sound());
    TestSupport::LogCapture log;
    ShowLayout(1);
    TapAndSettle(Piece(1));
    Tap(*game->PlayerCamera(), Slot(1));
    while (game->IsMoveWaiting()) Frame();
    EXPECT_TRUE(GameData::isTangleClearForPlayer);
    EXPECT_TRUE(GameData::isTangleClearForUi);
    ASSERT_TRUE(game->IsDisableButton()) << "locked after the solution";
    EXPECT_EQ(Playing("excellent"), 0);

    int locked = 0;  // frames of 1/30 s
    while (game->IsDisableButton() && locked < 100) {
        Frame();
        ++locked;
    }
    EXPECT_NEAR(locked, 48, 1) << "the lock holds 1.6 s";
    EXPECT_TRUE(scene->IsCleared());

    TapAndSettle(Piece(2));
    Tap(*game->PlayerCamera(), Slot(3));  // blue to the right: still in order
    while (game->IsMoveWaiting()) Frame();
    EXPECT_TRUE(game->IsDisableButton()) << "solved again";
    int reports = 0;
    for (const auto& line : log.lines)
        if (line.message.find("excellent.wav") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(Sound, PuzzleWithoutItsSound, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gone" : "Broken"; });

}  // namespace
