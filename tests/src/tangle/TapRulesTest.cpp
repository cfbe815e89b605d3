// The tap rules of the puzzle on small scenes: what a tap picks, carries or puts back, when
// it is ignored, what a reset leaves running, the solution test, and links that are gone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SmallPuzzle.h"
#include "TangleFixture.h"
#include "support/LogCapture.h"

using namespace Engine;
using Game::GameData;
using Game::RopeGameController;
using TestSupport::SmallObject;
using TestSupport::SmallPuzzle;

namespace Game {
// Forwards to the controller's digit parsing, so LastNumberTest can check it on plain strings
// without a scene or a world.
struct RopeGameControllerProbe {
    static int GetLastNumber(std::string_view text) {
        return RopeGameController::GetLastNumber(text);
    }
};
}  // namespace Game

namespace {

// Drives the controller through real taps and reads the result from object positions, the
// controller's state and the GameData flags. Load must come first in a test, since the other
// helpers look objects up in its scene and Settle uses the pointer it sets. The default puzzle is
// already in order, x -2 before x 2, so lifting Button1 and carrying it to Cube1, straight below,
// is the shortest way to a solution.
class TapRulesTest : public TestSupport::TangleFixture {
protected:
    // The puzzle is turned into text at once and not kept, so callers may pass a temporary built
    // with Default().With(...).
    RopeGameController& Load(const SmallPuzzle& puzzle = SmallPuzzle::Default()) {
        LoadText(puzzle.Json());
        game = &FindComponent<RopeGameController>("Puzzle");
        Frame();  // the first frame
        return *game;
    }
    SceneObject& Obj(const std::string& name) { return Find("Puzzle/" + name); }
    // Local position under Puzzle. Tests compare it exactly, so a finished move has to land on its
    // target value without a rounding rest.
    glm::vec3 At(const std::string& name) { return Obj(name).GetTransform().LocalPosition(); }
    void TapOn(const std::string& name) { Tap(FindComponent<Camera>("Cam"), Obj(name)); }
    // Steps until the move ends, at most 30 frames, so a wait that sticks cannot hang the run. It
    // reports nothing on reaching the limit; a test that cares has to check IsMoveWaiting itself.
    // After an ignored tap it steps no frame.
    void Settle() {
        for (int i = 0; i < 30 && game->IsMoveWaiting(); ++i) Frame();
    }
    void TapAndSettle(const std::string& name) {
        TapOn(name);
        Settle();
    }
    // Both flags must be up, so EXPECT_FALSE(Cleared()) would still pass with one of them raised.
    bool Cleared() const {
        return GameData::isTangleClearForPlayer && GameData::isTangleClearForUi;
    }

    RopeGameController* game = nullptr;
};

// --- picking ----------------------------------------------------------------------------------

TEST_F(TapRulesTest, ATapDuringAMoveIsNotCast) {
    Load();
    TapOn("Button1");
    ASSERT_TRUE(game->IsMoveWaiting());
    TapOn("Button1");  // while lifting: cast, it would put the piece back at once
    Settle();
    EXPECT_TRUE(game->IsSelected());
    EXPECT_EQ(At("Button1"), glm::vec3(-2, 1, 0));
}

// The name serves twice, as the name of the object placed in the scene and as the printed form of
// the parameter.
struct PickCase {
    const char* name;
    bool picked;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}
class PickTest : public TapRulesTest, public testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, WithNothingSelectedOnlyButtonsArePicked) {
    const PickCase& c = GetParam();
    // The extra object stands at (0, 2, 0), apart from the other boxes, so the tap meets it alone.
    // A pick lifts it by 1, to y 3. ButtonCube is picked although its name also holds the slot
    // word, and lower-case button is not, so the match respects case.
    Load(SmallPuzzle::Default().With({c.name, {0, 2, 0}}));
    TapAndSettle(c.name);
    EXPECT_EQ(game->IsSelected(), c.picked);
    EXPECT_EQ(At(c.name), c.picked ? glm::vec3(0, 3, 0) : glm::vec3(0, 2, 0));
}

INSTANTIATE_TEST_SUITE_P(Names, PickTest,
                         testing::Values(PickCase{"Cube9", false}, PickCase{"ButtonCube", true},
                                         PickCase{"Panel", false}, PickCase{"button", false}));

// A local z of -0.5 makes the tap lower the piece instead of picking it. It goes from y 2 to 1, 0
// and -1 over the three taps, with z unchanged and nothing selected. Tap reads the current
// position each time, so the press follows the piece down.
TEST_F(TapRulesTest, APieceAtLocalZMinusHalfIsPushedDownAgainAndAgain) {
    Load(SmallPuzzle::Default().With({"ButtonLow", {0, 2, -0.5f}}));
    for (int tap = 1; tap <= 3; ++tap) {
        TapAndSettle("ButtonLow");
        EXPECT_FALSE(game->IsSelected()) << "tap " << tap;
        EXPECT_EQ(game->SelectedObject(), nullptr);
        EXPECT_EQ(At("ButtonLow"), glm::vec3(0, 2.0f - static_cast<float>(tap), -0.5f));
    }
}

// --- with a piece selected --------------------------------------------------------------------

struct SelectedTapCase {
    const char* target;
    bool putBack;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const SelectedTapCase& c, std::ostream* os) {
    *os << c.target;
}
class PutBackTest : public TapRulesTest, public testing::WithParamInterface<SelectedTapCase> {};

TEST_P(PutBackTest, OnlyANameContainingTheSelectedNamePutsItBack) {
    const SelectedTapCase& c = GetParam();
    // Button12 contains the selected name Button1, so tapping it puts Button1 back although it is
    // another piece. Button2 and Panel do not contain it and leave the piece lifted. Piece names
    // that contain one another therefore interact.
    Load(SmallPuzzle::Default().With({"Button12", {0, 2, 0}}).With({"Panel", {0, -6, 0}}));
    TapAndSettle("Button1");
    ASSERT_TRUE(game->IsSelected());
    TapAndSettle(c.target);
    EXPECT_EQ(game->IsSelected(), !c.putBack);
    EXPECT_EQ(At("Button1"), c.putBack ? glm::vec3(-2, 0, 0) : glm::vec3(-2, 1, 0));
    // The pieces are in order once Button1 is down, so a solution test would have raised the
    // flags; their absence shows that none ran.
    EXPECT_FALSE(Cleared()) << "a put back never tests the solution";
}

INSTANTIATE_TEST_SUITE_P(Targets, PutBackTest,
                         testing::Values(SelectedTapCase{"Button1", true},
                                         SelectedTapCase{"Button12", true},
                                         SelectedTapCase{"Button2", false},
                                         SelectedTapCase{"Panel", false}));

TEST_F(TapRulesTest, ACarryToTheSameXStillRunsBothMovesAndTheTest) {
    Load();  // Button1 stands above Cube1, and the pieces are in order already
    TapAndSettle("Button1");
    TapOn("Cube1");
    // Together with the frame inside TapOn this makes seven frames, just past the travel and well
    // before the end of the drop. The flags must still be down here, because the solution test
    // belongs to the end of the drop.
    Frames(6);  // the 0.2 s travel has ended, the drop runs
    EXPECT_TRUE(game->IsMoveWaiting());
    EXPECT_FALSE(Cleared());
    Settle();
    EXPECT_EQ(At("Button1"), glm::vec3(-2, 0, 0));
    EXPECT_TRUE(Cleared());
    EXPECT_EQ(Playing("excellent"), 1);
}

TEST_F(TapRulesTest, DebugRaisesTheFlagsAndTheTapGoesOnToTheOtherRules) {
    Load(SmallPuzzle::Default().With({"DebugCube", {4, -3, 0}}).With({"Debug", {0, 3, 0}}));
    TapAndSettle("Debug");
    EXPECT_TRUE(Cleared());
    EXPECT_FALSE(game->IsDisableButton()) << "no lock";
    EXPECT_EQ(Playing("excellent"), 0) << "no sound";
    GameData::TakeSolution();

    TapAndSettle("Button1");
    // One name triggers two rules: it raises the flags and it is a slot. Button1 ends at x 4,
    // right of Button2 at x 2, which is out of order, so the solution test cannot be what raised
    // the flag.
    TapAndSettle("DebugCube");  // a slot too: the selected piece is carried there
    EXPECT_TRUE(GameData::isTangleClearForUi);
    EXPECT_FLOAT_EQ(Obj("Button1").GetTransform().Position().x, 4.0f);
}

TEST_F(TapRulesTest, AtSubState50EveryTapIsIgnored) {
    Load(SmallPuzzle::Default().With({"Debug", {0, 3, 0}}));
    // The piece is lifted before the sub-state changes, so that the taps below would have
    // something to act on: Debug would raise the flags, Cube2 would carry Button1 to x 0 and
    // Button1 would put it back.
    TapAndSettle("Button1");
    GameData::EnterSubState(GameData::SubStatePlayerGoal);
    for (const char* name : {"Debug", "Cube2", "Button1", "Button2"}) {
        TapAndSettle(name);
        EXPECT_FALSE(Cleared()) << name;
        EXPECT_EQ(At("Button1"), glm::vec3(-2, 1, 0)) << name;
        EXPECT_EQ(At("Button2"), glm::vec3(2, 0, 0)) << name;
    }
}

// --- the timings and the sound of a solution --------------------------------------------------

TEST_F(TapRulesTest, TheDropAfterACarryTakesThreeTenthsOfASecond) {
    Load();
    TapAndSettle("Button1");
    TapOn("Cube1");  // the carry starts in this frame: 0.2 s of travel, then the drop
    int frames = 0;
    // The cap of 60 frames ends the test even if the wait sticks. The frame that starts the carry
    // ran inside TapOn and is not counted.
    while (game->IsMoveWaiting() && frames < 60) {
        Frame();
        ++frames;
    }
    const float seconds = frames * Step;
    // The window is wider than one step because moves end on whole frames. At 30 frames a second
    // it admits 15 to 17 frames, so a drop of 0.2 s, about 12 frames in all, would fail.
    EXPECT_GT(seconds, 0.5f - Step) << "travel and drop, 0.2 + 0.3 s";
    EXPECT_LE(seconds, 0.5f + 2 * Step);
    EXPECT_EQ(At("Button1"), glm::vec3(-2, 0, 0));
}

TEST_F(TapRulesTest, ASolutionLocksTapsForOnePointSixSeconds) {
    Load();
    TapAndSettle("Button1");
    TapAndSettle("Cube1");  // in order: solved in the frame the drop ends
    ASSERT_TRUE(game->IsDisableButton());
    // The tap's own frame is the 45th, which is 1.5 s at 30 frames a second. Four more make 49,
    // just past the 1.6 s of the lock.
    Frames(44);
    TapOn("Button1");  // 1.5 s after the solution
    EXPECT_FALSE(game->IsSelected()) << "still locked";
    EXPECT_TRUE(game->IsDisableButton());
    Frames(4);  // 1.63 s
    EXPECT_FALSE(game->IsDisableButton());
    TapOn("Button1");
    EXPECT_TRUE(game->IsSelected());
}

TEST_F(TapRulesTest, TheSolutionSoundPlaysAtFullVolume) {
    Load();
    TapAndSettle("Button1");
    TapAndSettle("Cube1");
    auto manager = Game::AudioManager::Instance();
    ASSERT_TRUE(manager);
    // The count keeps the test from passing when no source plays the clip, as the volume check
    // would then not run at all.
    int playing = 0;
    for (const AudioSource* source : manager->Owner().GetComponents<AudioSource>()) {
        if (!source->clip || source->clip->Name() != "excellent" || !source->IsPlaying()) continue;
        ++playing;
        EXPECT_FLOAT_EQ(source->volume, 1.0f);
    }
    EXPECT_EQ(playing, 1);
}

TEST_F(TapRulesTest, ALayoutDuringTheLockLeavesTheLockAlone) {
    Load();
    TapAndSettle("Button1");
    TapAndSettle("Cube1");
    ASSERT_TRUE(game->IsDisableButton());
    // A count other than 0 makes SetGameLevel go beyond the plain reset, so the lock is checked
    // against a real layout.
    GameData::SetPlayerObstacleCount(1);
    game->SetGameLevel();
    EXPECT_TRUE(game->IsDisableButton());
    TapOn("Button1");
    EXPECT_FALSE(game->IsSelected()) << "taps stay locked until the delayed call";
    Frames(50);
    EXPECT_FALSE(game->IsDisableButton());
}

TEST_F(TapRulesTest, AMissingPieceIsReportedAndTheTestGivesNoResult) {
    // Capturing starts before the scene loads, so the report is found whether it is made at load
    // or at the solution test.
    TestSupport::LogCapture log;
    SmallPuzzle p = SmallPuzzle::Default();
    // Two entries are compared here, as no extra rope shows, so the null second entry falls inside
    // the counted part. The carry itself still completes.
    p.moveList = {"Button1", ""};
    Load(p);
    TapAndSettle("Button1");
    TapAndSettle("Cube1");
    EXPECT_FALSE(Cleared());
    EXPECT_FALSE(game->IsDisableButton());
    EXPECT_TRUE(log.Contains("moveList[1]")) << "the report names the entry";
}

// --- resets leave running moves to their completions ------------------------------------------

struct ResetCase {
    const char* name;
    // A plain function pointer: the lambdas in Resets capture nothing and convert to it.
    void (*reset)(RopeGameController&);
};
// Without this, the test library would print the raw bytes of the case, including pointer values
// that can differ between runs.
void PrintTo(const ResetCase& c, std::ostream* os) {
    *os << c.name;
}
const ResetCase Resets[] = {
    {"Init", [](RopeGameController& g) { g.Init(); }},
    {"SetGameLevel", [](RopeGameController& g) { g.SetGameLevel(); }},  // count 0: reset only
};

// Each test runs once for Init and once for SetGameLevel, at a different stage of a move: at rest
// while lifted, travelling, and dropping. What a reset stops depends on that stage.
class ResetTest : public TapRulesTest, public testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, ALiftedPieceStaysUpAndOnlyLeavesTheSelection) {
    Load();
    TapAndSettle("Button1");
    GetParam().reset(*game);
    EXPECT_FALSE(game->IsSelected());
    EXPECT_EQ(game->SelectedObject(), nullptr);
    Frames(10);
    EXPECT_EQ(At("Button1"), glm::vec3(-2, 1, 0));
    // With a selection this tap would carry Button1 to x 0, so an unchanged position proves the
    // selection is gone.
    TapAndSettle("Cube2");
    EXPECT_EQ(At("Button1"), glm::vec3(-2, 1, 0)) << "nothing is selected to carry";
}

TEST_P(ResetTest, ACarryWhoseTravelEndsAfterTheResetStopsLifted) {
    Load();
    TapAndSettle("Button1");
    TapOn("Cube1");
    // Two frames into a travel of about six, so the reset comes before the travel ends. The
    // travel's end then finds no selected piece and starts no drop, but the wait still has to end,
    // or taps would stay blocked.
    Frame();
    GetParam().reset(*game);
    Frames(20);
    EXPECT_EQ(At("Button1"), glm::vec3(-2, 1, 0)) << "no drop";
    EXPECT_FALSE(Cleared()) << "no solution test";
    EXPECT_FALSE(game->IsMoveWaiting());
}

TEST_P(ResetTest, ACarryAlreadyDroppingCompletesWithItsTest) {
    Load();
    TapAndSettle("Button1");
    TapOn("Cube1");
    // Eight frames with the one in TapOn, so the travel of about six is over. From here the drop
    // finishes and tests the solution even though the selection has been cleared.
    Frames(7);  // dropping
    GetParam().reset(*game);
    Frames(20);
    EXPECT_EQ(At("Button1"), glm::vec3(-2, 0, 0));
    EXPECT_TRUE(Cleared());
}

INSTANTIATE_TEST_SUITE_P(Resets, ResetTest, testing::ValuesIn(Resets));

// --- the solution test ------------------------------------------------------------------------

struct ClearCase {
    const char* name;
    // Whether R2 and R3 are active. Each one that is adds a piece to the two that are compared.
    bool rope2, rope3;
    // The order passes when no counted x is smaller than the one before it. With {2, 0} the list
    // is -2, 2, 0: comparing two pieces passes, while comparing three fails at 2 then 0.
    std::vector<float> xs;  // world x of moveList entries after Button1 (at -2); NaN: null entry
    bool solved;
    // Length of ropeList. With 3 the last entry is dropped, though R3 itself remains in the scene,
    // and the test gives no result even for pieces in order.
    std::size_t ropes = 4;
};
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearTest : public TapRulesTest, public testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTest, ComparesTwoPlusOnePerActiveExtraRope) {
    const ClearCase& c = GetParam();
    SmallPuzzle p = SmallPuzzle::Default();
    // These indices rely on the order of objects in SmallPuzzle::Default(); inserting an object
    // before R2 there would switch the wrong one.
    p.objects[7].active = c.rope2;  // R2
    p.objects[8].active = c.rope3;  // R3
    p.ropeList.resize(c.ropes);
    // Replaces the default list, so Button2 stays in the scene but does not count.
    p.moveList = {"Button1"};
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
        // NaN is unequal even to itself, so a null entry can be recognised with isnan but not by
        // comparing with Null.
        if (std::isnan(c.xs[i])) {
            p.moveList.push_back("");
            continue;
        }
        const std::string name = "Piece" + std::to_string(i);
        // At y 3 the pieces stay clear of Button1, lifted to y 1, and of Cube1, so they do not
        // catch the two taps. Height plays no part in the order.
        p.With({name, {c.xs[i], 3, 0}});
        p.moveList.push_back(name);
    }
    Load(p);
    TapAndSettle("Button1");
    TapAndSettle("Cube1");  // to its own x: the order is whatever the case set up
    EXPECT_EQ(Cleared(), c.solved);
    EXPECT_EQ(game->IsDisableButton(), c.solved);
    EXPECT_FALSE(game->IsMoveWaiting()) << "play goes on either way";
    EXPECT_FALSE(game->IsSelected());
}

const float Null = std::nanf("");
// The last argument turns each case name into a test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearTest,
    testing::Values(ClearCase{"TwoCountWhenNoExtraRopeShows", false, false, {2, 0}, true},
                    ClearCase{"TheThirdCountsWithRope2", true, false, {2, 0}, false},
                    ClearCase{"TheThirdCountsWithRope3", false, true, {2, 0}, false},
                    ClearCase{"ThreeInOrder", true, false, {0, 2}, true},
                    ClearCase{"EqualNeighboursPass", true, false, {-2, -2}, true},
                    ClearCase{"FourWithBothExtraRopes", true, true, {0, 2, 3}, true},
                    ClearCase{"TheFourthOutOfOrder", true, true, {0, 2, 1}, false},
                    ClearCase{"FewerPiecesThanCountedGiveNoResult", true, true, {0, 2}, false},
                    ClearCase{"FewerThanFourRopesGiveNoResult", false, false, {2}, false, 3},
                    ClearCase{"ANullPieceGivesNoResult", true, false, {Null, 2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- links that are gone ----------------------------------------------------------------------

TEST_F(TapRulesTest, WithoutACameraTapsDoNothing) {
    SmallPuzzle p = SmallPuzzle::Default();
    // Drops just the controller's link. The Cam object is still in the scene, so TapOn can work
    // out the screen point and the press really happens.
    p.withCamera = false;
    Load(p);
    // Capturing starts after the load, so the empty log speaks for the tap alone.
    TestSupport::LogCapture log;
    TapAndSettle("Button1");
    EXPECT_FALSE(game->IsSelected());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TapRulesTest, ADestroyedSelectedPieceIsLetGoAndTheNextTapPicks) {
    Load();
    TapAndSettle("Button1");
    world.DestroyImmediate(Obj("Button1"));
    TestSupport::LogCapture log;
    // With a live selection this tap on a slot would start a carry. Here it must find the piece
    // gone, clear the selection and log nothing.
    TapAndSettle("Cube2");
    EXPECT_FALSE(game->IsSelected());
    TapAndSettle("Button2");
    EXPECT_TRUE(game->IsSelected()) << "the puzzle goes on with the pieces that are left";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TapRulesTest, APieceDestroyedWhileMovingDoesNotBlockTheTaps) {
    Load();
    TapOn("Button1");
    ASSERT_TRUE(game->IsMoveWaiting());
    world.DestroyImmediate(Obj("Button1"));
    // A fixed number of frames is used because Settle would return quietly at its limit even if
    // the wait never ended.
    Frames(10);  // its tween ended without the completion that would end the wait
    EXPECT_FALSE(game->IsMoveWaiting());
    TapAndSettle("Button2");
    EXPECT_TRUE(game->IsSelected());
    EXPECT_EQ(game->SelectedObject(), &Obj("Button2"));
}

TEST_F(TapRulesTest, ANoneTargetIsIgnored) {
    Load();
    // Calls both handlers directly, without a tap or a ray cast, since a tap that hits nothing
    // might not reach them.
    game->OnPointerDown(nullptr);
    game->OnPointerDownH(nullptr);
    EXPECT_FALSE(game->IsMoveWaiting());
}

// --- the last digit of a name -----------------------------------------------------------------

TEST(LastNumberTest, ReadsTheLastDigitAndRefusesTextsThatDoNotEndInOne) {
    EXPECT_EQ(Game::RopeGameControllerProbe::GetLastNumber("Button3"), 3);
    // One character is read, not the whole number: Cube10 gives 0. A trailing space, as in "Rope 2
    // ", is refused and not trimmed.
    EXPECT_EQ(Game::RopeGameControllerProbe::GetLastNumber("Cube10"), 0);
    EXPECT_EQ(Game::RopeGameControllerProbe::GetLastNumber("7"), 7);
    for (const char* bad : {"", "Button", "Rope 2 ", "x/"})
        EXPECT_THROW(Game::RopeGameControllerProbe::GetLastNumber(bad), std::invalid_argument)
            << '"' << bad << '"';
}

}  // namespace
