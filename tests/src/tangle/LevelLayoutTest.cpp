// The five layouts on plain list entries: flags and local positions per board count, counts
// outside 1..5, and lists shorter than a layout needs.
#include <gtest/gtest.h>

#include <optional>

#include "TangleFixture.h"

using namespace Engine;
using Game::GameData;
using Game::RopeGameController;

namespace {

// Four ropes, six board objects and three pieces, each at (9, 9, 9) and active, so that
// every change a layout makes shows.
constexpr const char* FullLists = R"({"objects": [
  {"name": "Puzzle", "components": [{"type": "Game.RopeGameController",
    "ropeList": [{"ref": "Puzzle/R0"}, {"ref": "Puzzle/R1"}, {"ref": "Puzzle/R2"}, {"ref": "Puzzle/R3"}],
    "otherList": [{"ref": "Puzzle/O0"}, {"ref": "Puzzle/O1"}, {"ref": "Puzzle/O2"},
                  {"ref": "Puzzle/O3"}, {"ref": "Puzzle/O4"}, {"ref": "Puzzle/O5"}],
    "moveList": [{"ref": "Puzzle/M0"}, {"ref": "Puzzle/M1"}, {"ref": "Puzzle/M2"}]}],
   "children": [
    {"name": "R0", "position": [9, 9, 9]}, {"name": "R1", "position": [9, 9, 9]},
    {"name": "R2", "position": [9, 9, 9]}, {"name": "R3", "position": [9, 9, 9]},
    {"name": "O0", "position": [9, 9, 9]}, {"name": "O1", "position": [9, 9, 9]},
    {"name": "O2", "position": [9, 9, 9]}, {"name": "O3", "position": [9, 9, 9]},
    {"name": "O4", "position": [9, 9, 9]}, {"name": "O5", "position": [9, 9, 9]},
    {"name": "M0", "position": [9, 9, 9]}, {"name": "M1", "position": [9, 9, 9]},
    {"name": "M2", "position": [9, 9, 9]}]}]})";

// Equals the position every object in FullLists is loaded with and is no layout's target, so
// finding it again after SetGameLevel() shows that nothing moved the object.
constexpr glm::vec3 Untouched{9, 9, 9};

// One row of expected results per board count. An empty r2 or m2 means the layout must leave the
// third rope or piece where the scene put it, which the test checks against Untouched.
struct LayoutCase {
    int count;
    const char* flags;  // R0..R3 then O0..O5, '1' active
    glm::vec3 r0, r1;
    std::optional<glm::vec3> r2;
    glm::vec3 m0, m1;
    std::optional<glm::vec3> m2;
};
// gtest finds this by argument-dependent lookup, so it has to stay in LayoutCase's namespace.
// Without it a failure would print the struct's raw bytes, pointer included.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "layout " << c.count;
}

class LevelLayoutTest : public TestSupport::TangleFixture,
                        public testing::WithParamInterface<LayoutCase> {
protected:
    // Any scene passed in must name its root object "Puzzle" and give it the controller, as the
    // lookup goes by that path.
    RopeGameController& Load(const char* json = FullLists) {
        LoadText(json);
        return FindComponent<RopeGameController>("Puzzle");
    }
    // Local, not world, because the expected values in the cases are relative to the Puzzle
    // object.
    glm::vec3 At(std::string_view name) { return Find(name).GetTransform().LocalPosition(); }
    // Reads each object's own switch in the digit order of LayoutCase::flags; the two orders must
    // change together. All ten objects have to exist, so the tests with smaller scenes ask for
    // single objects instead.
    std::string Flags() {
        std::string s;
        for (const char* n : {"Puzzle/R0", "Puzzle/R1", "Puzzle/R2", "Puzzle/R3", "Puzzle/O0",
                              "Puzzle/O1", "Puzzle/O2", "Puzzle/O3", "Puzzle/O4", "Puzzle/O5"})
            s += Find(n).ActiveSelf() ? '1' : '0';
        return s;
    }
};

TEST_P(LevelLayoutTest, SetsTheFlagsAndPlacesOfItsBoardCount) {
    const LayoutCase& c = GetParam();
    RopeGameController& game = Load();
    // SetGameLevel() takes no argument, so the count has to be in GameData before the call.
    GameData::SetPlayerObstacleCount(c.count);
    game.SetGameLevel();

    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(At("Puzzle/R0"), c.r0);
    EXPECT_EQ(At("Puzzle/R1"), c.r1);
    // Layouts 1 to 4 expect (9, 9, 9) here, layout 5 expects (1, 0, 0).
    EXPECT_EQ(At("Puzzle/R2"), c.r2.value_or(Untouched));
    EXPECT_EQ(At("Puzzle/R3"), Untouched) << "the fourth rope is never moved";
    // The first three board objects get the same places in all five layouts, so these are written
    // out here and not carried in LayoutCase.
    EXPECT_EQ(At("Puzzle/O0"), glm::vec3(-1, 0, 0));
    EXPECT_EQ(At("Puzzle/O1"), glm::vec3(0, 0, 0));
    EXPECT_EQ(At("Puzzle/O2"), glm::vec3(1, 0, 0));
    for (const char* n : {"Puzzle/O3", "Puzzle/O4", "Puzzle/O5"})
        EXPECT_EQ(At(n), Untouched) << n << " is only hidden";
    EXPECT_EQ(At("Puzzle/M0"), c.m0);
    EXPECT_EQ(At("Puzzle/M1"), c.m1);
    EXPECT_EQ(At("Puzzle/M2"), c.m2.value_or(Untouched));
    for (const char* n : {"Puzzle/M0", "Puzzle/M1", "Puzzle/M2"})
        EXPECT_TRUE(Find(n).ActiveSelf()) << "pieces are never switched by a layout";
}

// The piece places start each board out of order: in layout 1 the x values are 4 then 0, in layout
// 5 they are 0, 2, -4. Layout 5 hides R0 ("0110" for the ropes) but still moves it to (-1, 0, 0).
// Layouts 2 and 3 differ only in R0's x.
INSTANTIATE_TEST_SUITE_P(
    AllLayouts, LevelLayoutTest,
    testing::Values(
        LayoutCase{1, "1100111000", {-1, 0, -0.5f}, {0, 0, 0}, {}, {4, -5, 1}, {0, -5, 0}, {}},
        LayoutCase{2, "1100111000", {0, 0, -0.5f}, {1, 0, 0}, {}, {2, -5, 1}, {-4, -5, 0}, {}},
        LayoutCase{3, "1100111000", {-1, 0, -0.5f}, {1, 0, 0}, {}, {2, -5, 1}, {-4, -5, 0}, {}},
        LayoutCase{4, "1100111000", {0, 0, -0.5f}, {1, 0, 0}, {}, {2, -5, 1}, {-2, -5, 0}, {}},
        LayoutCase{5,
                   "0110111000",
                   {-1, 0, 0},
                   {0, 0, 0},
                   glm::vec3{1, 0, 0},
                   {0, -5, 0},
                   {2, -5, 0},
                   glm::vec3{-4, -5, 0}}));

// --- counts without a layout ------------------------------------------------------------------

class LevelCountTest : public LevelLayoutTest {};

// The fixture inherits the parameter interface, but a TEST_F has no parameter, so GetParam() must
// not be called in these tests.
TEST_F(LevelCountTest, CountsOutsideOneToFiveOnlyResetAndKeepTheBoardAsItWas) {
    RopeGameController& game = Load();
    // Layout 5 is the start because it alone has the flags "0110111000" and moves M2, to (-4, -5,
    // 0). Falling back to another layout or to the loaded places would therefore show.
    GameData::SetPlayerObstacleCount(5);
    game.SetGameLevel();
    const std::string flags = Flags();
    const glm::vec3 m2 = At("Puzzle/M2");
    // 0 and 6 lie just outside the valid range, -1 and 100 stand for negative and far too large
    // counts.
    for (int count : {0, 6, -1, 100}) {
        GameData::SetPlayerObstacleCount(count);
        game.SetGameLevel();
        EXPECT_EQ(Flags(), flags) << "count " << count;
        EXPECT_EQ(At("Puzzle/M2"), m2) << "count " << count;
        EXPECT_FALSE(game.IsSelected());
        EXPECT_FALSE(game.IsMoveWaiting());
    }
}

// Going from 5 to 1 turns the ropes from "0110" to "1100": R0 must be switched on and R2 off
// explicitly, or the old board would show through.
TEST_F(LevelCountTest, EveryLayoutSetsAllTenFlagsSoNoneInheritsTheLast) {
    RopeGameController& game = Load();
    GameData::SetPlayerObstacleCount(5);
    game.SetGameLevel();
    GameData::SetPlayerObstacleCount(1);
    game.SetGameLevel();
    EXPECT_EQ(Flags(), "1100111000");
}

// --- short lists and null entries -------------------------------------------------------------

TEST_F(LevelCountTest, AShortListStopsTheLayoutAtItsEnd) {
    // Three ropes: the flags stop at ropeList[3], so no board object and no place changes.
    RopeGameController& game = Load(R"({"objects": [
      {"name": "Puzzle", "components": [{"type": "Game.RopeGameController",
        "ropeList": [{"ref": "Puzzle/R0"}, {"ref": "Puzzle/R1"}, {"ref": "Puzzle/R2"}],
        "otherList": [{"ref": "Puzzle/O0"}],
        "moveList": [{"ref": "Puzzle/M0"}]}],
       "children": [{"name": "R0", "active": false, "position": [9, 9, 9]},
                    {"name": "R1", "position": [9, 9, 9]},
                    {"name": "R2", "position": [9, 9, 9]},
                    {"name": "O0", "active": false, "position": [9, 9, 9]},
                    {"name": "M0", "position": [9, 9, 9]}]}]})");
    GameData::SetPlayerObstacleCount(1);
    game.SetGameLevel();
    // R0 is loaded inactive and R2 active, so both checks need a real change made before the list
    // ran out.
    EXPECT_TRUE(Find("Puzzle/R0").ActiveSelf());
    EXPECT_FALSE(Find("Puzzle/R2").ActiveSelf());
    EXPECT_FALSE(Find("Puzzle/O0").ActiveSelf()) << "applied up to the missing entry only";
    // Layout 1 would put R0 at (-1, 0, -0.5) and M0 at (4, -5, 1). Both exist, yet stay put
    // because the flags are applied before any place.
    EXPECT_EQ(At("Puzzle/R0"), Untouched);
    EXPECT_EQ(At("Puzzle/M0"), Untouched);
}

// Unlike a missing entry, a null one does not end the layout. The rope and board lists have their
// full four and six entries here, and two pieces are enough because layout 2 places no third.
TEST_F(LevelCountTest, NullEntriesArePassedOver) {
    RopeGameController& game = Load(R"({"objects": [
      {"name": "Puzzle", "components": [{"type": "Game.RopeGameController",
        "ropeList": [null, {"ref": "Puzzle/R1"}, null, null],
        "otherList": [null, null, null, null, null, null],
        "moveList": [{"ref": "Puzzle/M0"}, null]}],
       "children": [{"name": "R1", "position": [9, 9, 9]},
                    {"name": "M0", "position": [9, 9, 9]}]}]})");
    GameData::SetPlayerObstacleCount(2);
    game.SetGameLevel();
    // R1 follows a null in its own list, and M0 is reached although all board objects are null.
    EXPECT_EQ(At("Puzzle/R1"), glm::vec3(1, 0, 0));
    EXPECT_EQ(At("Puzzle/M0"), glm::vec3(2, -5, 1));
}

}  // namespace
