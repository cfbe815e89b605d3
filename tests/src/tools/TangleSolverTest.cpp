// The bot's solver on the standalone puzzle scene: from every layout as it comes, and from
// arrangements only a player's stray taps make (pieces swapped round, two on one slot, a
// piece already lifted), its taps solve the board with the fewest carries (one more where a
// piece must stand on another on the way), and every piece it names for a lift is the one the
// tap lifts. It names nothing while the board cannot take a
// tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/tangle/PuzzleSceneController.h"
#include "src/tangle/TangleFixture.h"
#include "src/tools/TangleSolver.h"

using namespace Engine;
using Game::RopeGameController;
using Game::TangleSolver;

namespace {

class TangleSolverTest : public TestSupport::TangleFixture {
protected:
    void SetUp() override {
        TangleFixture::SetUp();
        LoadContent("scenes/puzzle.json");
        puzzle = &FindComponent<RopeGameController>("TangleBoard");
        scene = &FindComponent<Game::PuzzleSceneController>("Puzzle Scene");
        Frames(45);  // the board slides in and the runner's arrival enables the puzzle
    }
    void ShowLayout(int layout) {
        scene->ShowLayout(layout);
        Frames(20);
    }
    // Stands piece i (0-based, as the solver counts them) on slot j (0-based, left to right).
    void Place(const TangleSolver& solver, int piece, int slot) {
        Transform& t = solver.Pieces()[piece]->GetTransform();
        const glm::vec3 p = t.Position();
        t.SetPosition({solver.Slots()[slot]->GetTransform().Position().x, p.y, p.z});
    }
    // Taps what the solver names until the puzzle locks after its solution; the carries made.
    int Solve(const TangleSolver& solver) {
        int carries = 0;
        for (int taps = 0; taps < 40; ++taps) {
            for (int i = 0; i < 60 && !solver.TakesTaps() && !puzzle->IsDisableButton(); ++i)
                Frame();
            if (puzzle->IsDisableButton()) return carries;
            SceneObject* target = solver.NextTap();
            if (!target) {
                ADD_FAILURE() << "the solver names nothing to tap";
                return carries;
            }
            const bool lifting = !puzzle->IsSelected();
            Tap(*puzzle->PlayerCamera(), *target);
            if (lifting) {
                EXPECT_EQ(puzzle->SelectedObject(), target) << "the tap lifts what it named";
            } else {
                ++carries;
            }
        }
        ADD_FAILURE() << "not solved after 40 taps";
        return carries;
    }

    RopeGameController* puzzle = nullptr;
    Game::PuzzleSceneController* scene = nullptr;
};

struct Arrangement {
    const char* name;
    int layout;
    std::vector<int> slots;  // the slot of each piece; empty: as the layout has them
    int lifted;              // a piece a stray tap lifted first, or -1
    int carries;             // the fewest that solve it
    // Its fewest carries stand one piece on another, which either one may then cover (the
    // two boxes coincide: which a tap meets is a tie), so one carry more may be needed.
    bool throughAnOverlap = false;
};
void PrintTo(const Arrangement& a, std::ostream* os) {
    *os << a.name;
}

// Layout 1 has 2 pieces, layout 5 has 3; both have 5 slots, at x -4, -2, 0, 2 and 4 of the row.
const Arrangement Arrangements[] = {
    {"Layout1", 1, {}, -1, 1},
    {"Layout2", 2, {}, -1, 1},
    {"Layout3", 3, {}, -1, 1},
    {"Layout4", 4, {}, -1, 1},
    {"Layout5", 5, {}, -1, 1},
    {"TwoPiecesSwapped", 1, {2, 0}, -1, 1},
    {"TwoPiecesOnTheRightSlots", 1, {2, 4}, -1, 1},  // in order, but never tested: a re-drop
    {"ThreeInACircle", 5, {2, 4, 0}, -1, 2},
    {"TwoOnOneSlot", 5, {4, 4, 0}, -1, 3},
    {"LiftedBeforeTheSolverLooks", 5, {}, 0, 2},
    {"LiftedAndAlreadyInPlace", 1, {0, 4}, 1, 1},
};

class TangleSolverArrangement : public TangleSolverTest,
                                public testing::WithParamInterface<Arrangement> {};

TEST_P(TangleSolverArrangement, SolvesItWithTheFewestCarries) {
    const Arrangement& a = GetParam();
    ShowLayout(a.layout);
    const TangleSolver solver(*puzzle);
    ASSERT_EQ(solver.Slots().size(), 5u);
    ASSERT_EQ(solver.Pieces().size(), a.layout == 5 ? 3u : 2u);
    for (std::size_t i = 0; i < a.slots.size(); ++i) Place(solver, static_cast<int>(i), a.slots[i]);
    if (a.lifted >= 0) {
        Tap(*puzzle->PlayerCamera(), *solver.Pieces()[a.lifted]);
        ASSERT_TRUE(puzzle->IsSelected());
    }
    const int carries = Solve(solver);
    EXPECT_GE(carries, a.carries);
    EXPECT_LE(carries, a.carries + (a.throughAnOverlap ? 1 : 0));
    EXPECT_TRUE(puzzle->IsDisableButton()) << "solved";
    EXPECT_TRUE(solver.InOrder());
}

INSTANTIATE_TEST_SUITE_P(Cases, TangleSolverArrangement, testing::ValuesIn(Arrangements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TangleSolverTest, NamesNothingWhileTheBoardSlidesMovesOrIsLocked) {
    const TangleSolver solver(*puzzle);
    scene->ShowLayout(1);
    Frame();
    EXPECT_FALSE(solver.TakesTaps()) << "sliding in";
    EXPECT_EQ(solver.NextTap(), nullptr);
    Frames(20);
    ASSERT_TRUE(solver.TakesTaps()) << "at rest in front of the camera";

    Tap(*puzzle->PlayerCamera(), *solver.NextTap());
    EXPECT_FALSE(solver.TakesTaps()) << "the lift is under way";
    EXPECT_EQ(solver.NextTap(), nullptr);

    while (!puzzle->IsDisableButton()) {
        while (!solver.TakesTaps() && !puzzle->IsDisableButton()) Frame();
        if (SceneObject* target = solver.NextTap()) Tap(*puzzle->PlayerCamera(), *target);
    }
    Frame();
    EXPECT_FALSE(solver.TakesTaps()) << "locked after the solution";
    EXPECT_EQ(solver.NextTap(), nullptr);
}

}  // namespace
