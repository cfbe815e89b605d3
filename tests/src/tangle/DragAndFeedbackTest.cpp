// Dragging a piece and how the board answers, on the standalone puzzle scene: a drag carries
// through the tap rules, a release elsewhere returns the piece still lifted, a plain tap is
// unchanged; every move has its sound, a wrong carry shakes the frame with "not yet", the
// lifted piece glows and the slots light up, and a piece carried onto a taken slot stands on
// top, where a tap finds it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "PuzzleScene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/trace/Trace.h"
#include "src/tangle/PuzzleFeedback.h"
#include "support/TempFolder.h"

using namespace Engine;
using Game::GameData;
using Game::PuzzleFeedback;

namespace {

// Plays the standalone puzzle scene through queued pointer input and checks both the rules' state,
// read from the game object, and what the feedback component shows and sounds. Each test starts
// from the same layout, with red at the right slot and blue in the middle, and red has to end at
// or left of blue. Taps and drags start moves, Settle lets a move finish, and a further frame is
// often needed before other components react to it. A piece's own transform is what the rules
// measure, while its Body child carries shaking and stacking, so tests read one or the other on
// purpose.
class DragAndFeedbackTest : public TestSupport::PuzzleSceneTest {
protected:
    void SetUp() override {
        PuzzleSceneTest::SetUp();
        // The lookup needs the loaded scene, so the base set-up has to run first. The scene owns
        // the component; this pointer just refers to it.
        feedback = &FindComponent<PuzzleFeedback>("TangleBoard");
        ShowLayout(1);  // red (1 dot) at the right slot, blue (2 dots) in the middle
    }
    SceneObject& Body(int piece) { return Find(Path(piece) + "/Body"); }
    SceneObject& Glow(int piece) { return Find(Path(piece) + "/Body/Glow"); }
    static std::string Path(int piece) {
        return "TangleBoard/Face/Puzzle/Row/Button" + std::to_string(piece);
    }
    // Dereferences the renderer without a check, so the slot must have a MeshRenderer.
    Color SlotColor(int slot) { return Slot(slot).GetComponent<MeshRenderer>()->material.color; }
    // World x, so that pieces and slots compare correctly whatever their parents are.
    float X(const SceneObject& o) { return o.GetTransform().Position().x; }

    PuzzleFeedback* feedback = nullptr;
};

// --- drag ---------------------------------------------------------------------------------------

TEST_F(DragAndFeedbackTest, AReleaseOverASlotCarriesThePieceThereAsATapWould) {
    Drag(WorldOf(Piece(1)), WorldOf(Slot(1)));
    EXPECT_TRUE(game->IsMoveWaiting()) << "the carry has started";
    Settle();
    EXPECT_FLOAT_EQ(X(Piece(1)), X(Slot(1)));
    EXPECT_FLOAT_EQ(LocalOf(1).y, -5.0f) << "dropped to the height it had";
    EXPECT_FALSE(game->IsSelected());
    // The scene notices the solution one frame after the drop, so the check can't come straight
    // after Settle.
    Frame();
    EXPECT_TRUE(scene->IsCleared()) << "red left of blue: the solution test ran";
}

TEST_F(DragAndFeedbackTest, AReleaseBeforeTheLiftIsUpCarriesOnceItIs) {
    // The false lets the release come while the piece is still rising, so the carry has to be
    // remembered until the lift ends.
    Drag(WorldOf(Piece(1)), WorldOf(Slot(1)), false);
    ASSERT_TRUE(game->IsMoveWaiting()) << "still lifting";
    Settle();
    // The first Settle ends the lift, this frame starts the waiting carry and the second Settle
    // ends that. Without the frame, nothing would be moving yet.
    Frame();
    EXPECT_TRUE(game->IsMoveWaiting()) << "the carry follows the lift";
    Settle();
    EXPECT_FLOAT_EQ(X(Piece(1)), X(Slot(1)));
    EXPECT_FALSE(game->IsSelected());
}

TEST_F(DragAndFeedbackTest, WhileHeldThePieceFollowsThePointerSidewaysAtItsLiftedHeight) {
    const Camera& camera = *game->PlayerCamera();
    const auto screen = [&](glm::vec3 p) {
        const glm::vec3 s = camera.WorldToScreenPoint(p);
        return glm::vec2(s.x, s.y);
    };
    const glm::vec3 start = WorldOf(Piece(1));
    // Queued input takes effect in the next frame. The press is sent without a release so that the
    // piece stays held for the rest of the test.
    Input::Queue({PointerEvent::Kind::Press, screen(start)});
    Frame();
    Settle();
    const glm::vec3 lifted = LocalOf(1);
    ASSERT_EQ(lifted, glm::vec3(4, -4, 1));
    // Over the second slot from the left, level with the piece.
    const glm::vec3 over{X(Slot(2)), start.y, start.z};
    Input::Queue({PointerEvent::Kind::Move, screen(over)});
    Frames(2);
    EXPECT_EQ(game->DraggedObject(), &Piece(1));
    EXPECT_NEAR(X(Piece(1)), X(Slot(2)), 0.02f);
    EXPECT_FLOAT_EQ(LocalOf(1).y, lifted.y);
    EXPECT_EQ(game->DragSlot(), nullptr) << "level with the piece, the pointer is over no slot";
    // Far past the board: the piece stops at the last slot.
    Input::Queue({PointerEvent::Kind::Move, screen(over + glm::vec3(-20, 0, 0))});
    // The pointer is 20 units further left, but the piece is held within the row, so its x ends at
    // the leftmost slot.
    Frame();
    EXPECT_NEAR(X(Piece(1)), X(Slot(1)), 1e-3f);
}

TEST_F(DragAndFeedbackTest, AReleaseOverNoSlotReturnsThePieceLiftedToWhereItWasLifted) {
    // A peg serves as a release point that is on the board but not over a slot.
    const glm::vec3 peg = WorldOf(Find("TangleBoard/Face/Puzzle/Top/Peg1"));
    Drag(WorldOf(Piece(1)), peg);
    Settle();
    EXPECT_EQ(LocalOf(1), glm::vec3(4, -4, 1));
    EXPECT_TRUE(game->IsSelected()) << "still lifted, as a tap leaves it";
    EXPECT_EQ(game->SelectedObject(), &Piece(1));
    TapAndSettle(Slot(3));
    EXPECT_FLOAT_EQ(X(Piece(1)), X(Slot(3))) << "and a tap on a slot carries it as before";
}

TEST_F(DragAndFeedbackTest, APressAndReleaseWithoutAMoveIsATapAsBefore) {
    TapAndSettle(Piece(1));
    // The extra frames show that the piece stays up by itself once the lift is done.
    Frames(10);
    EXPECT_TRUE(game->IsSelected());
    EXPECT_EQ(LocalOf(1), glm::vec3(4, -4, 1));
    EXPECT_EQ(game->DraggedObject(), nullptr);
}

// --- sounds -------------------------------------------------------------------------------------

enum class Act { Lift, PutBack, PushDown, SolvingDrop, WrongDrop, DragOverASlot };
// A clip in neither list is not checked. PutBack, for example, also lifts the piece first, and its
// lists leave "lift" out.
struct SoundCase {
    const char* name;
    Act act;
    std::vector<const char*> heard;
    std::vector<const char*> silent;
};
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundTest : public DragAndFeedbackTest, public testing::WithParamInterface<SoundCase> {
protected:
    // The effects the audio manager played, by name, as the trace has them.
    std::set<std::string> Played() {
        // Closing the trace completes the file before it is read. It also ends the recording, so
        // this is called once, after the last move.
        Trace::Close();
        std::ifstream in(folder.path / "trace.jsonl");
        std::set<std::string> names;
        for (std::string line; std::getline(in, line);) {
            if (line.find(R"("event":"sound")") == std::string::npos) continue;
            const std::size_t at = line.find(R"("name":")");
            if (at == std::string::npos) continue;
            // The searched text is 8 characters long, so at + 8 is the first letter of the name.
            // With a match at 20, "lift" starts at 28, the closing quote is at 32, and 32 - 28
            // gives its 4 letters.
            const std::size_t from = at + 8;
            names.insert(line.substr(from, line.find('"', from) - from));
        }
        return names;
    }
    TestSupport::TempFolder folder{"puzzle-sounds"};
};

TEST_P(SoundTest, EveryMoveHasItsSound) {
    const SoundCase& c = GetParam();
    // Opened before the first tap, so that the sound of the lift is in the trace too.
    Trace::Open(folder.path / "trace.jsonl");
    switch (c.act) {
        case Act::Lift:
            TapAndSettle(Piece(1));
            break;
        case Act::PutBack:
            TapAndSettle(Piece(1));
            Frames(10);
            TapAndSettle(Piece(1));
            break;
        case Act::PushDown:
            // A piece standing at z -0.5 is pushed down by a tap and not lifted, which is the case
            // wanted here.
            Piece(2).GetTransform().SetLocalPosition({0, -5, -0.5f});
            TapAndSettle(Piece(2));
            break;
        case Act::SolvingDrop:
        case Act::WrongDrop:
            TapAndSettle(Piece(1));
            Frames(10);
            // Slot 1 is left of blue and solves the puzzle. Slot 4 is nearer than red's start but
            // on the wrong side, so the same two taps give a wrong drop.
            TapAndSettle(Slot(c.act == Act::SolvingDrop ? 1 : 4));  // 4: still right of blue
            break;
        case Act::DragOverASlot:
            Drag(WorldOf(Piece(1)), WorldOf(Slot(4)));
            break;
    }
    // Lets a move still under way finish, so that its sounds are recorded before the trace closes.
    Settle();
    const std::set<std::string> played = Played();
    for (const char* clip : c.heard) EXPECT_TRUE(played.contains(clip)) << clip;
    for (const char* clip : c.silent) EXPECT_FALSE(played.contains(clip)) << clip;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SoundTest,
    testing::Values(SoundCase{"Lift", Act::Lift, {"lift"}, {"drop", "put_back"}},
                    SoundCase{"PutBack", Act::PutBack, {"put_back"}, {"drop"}},
                    SoundCase{"PushDown", Act::PushDown, {"push_down"}, {"lift"}},
                    SoundCase{"SolvingDrop", Act::SolvingDrop, {"drop", "excellent"}, {"not_yet"}},
                    SoundCase{"WrongDrop", Act::WrongDrop, {"drop", "not_yet"}, {"excellent"}},
                    SoundCase{"DragOverASlot", Act::DragOverASlot, {"slot_tick"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- what is seen -------------------------------------------------------------------------------

TEST_F(DragAndFeedbackTest, AWrongCarryShakesTheFrameAndThePieceButNotTheRow) {
    SceneObject& frame = Find("TangleBoard/Face/Border");
    // Taken before the first tap, while the frame is at rest, to compare with during and after the
    // shake.
    const glm::vec3 home = frame.GetTransform().LocalPosition();
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(4));
    ASSERT_FALSE(GameData::isTangleClearForPlayer);
    Frames(2);
    EXPECT_TRUE(feedback->IsShaking());
    EXPECT_NE(frame.GetTransform().LocalPosition(), home);
    EXPECT_NE(Body(1).GetTransform().LocalPosition().x, 0.0f) << "the dropped piece shakes too";
    // The solution test compares the pieces' x, so the shake must move the Body child and leave
    // the piece on its slot.
    EXPECT_FLOAT_EQ(X(Piece(1)), X(Slot(4))) << "what the rules measure stays put";
    // These make 17 frames since the drop settled, a little under 0.6 s, by which time the shake
    // is over.
    Frames(15);
    EXPECT_FALSE(feedback->IsShaking());
    // Exact equality: small offsets left over from a shake would add up over repeated wrong
    // carries.
    EXPECT_EQ(frame.GetTransform().LocalPosition(), home);
    EXPECT_EQ(Body(1).GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(DragAndFeedbackTest, TheLiftedPieceGlowsAndTheSlotsLightUpUntilItIsDown) {
    // One slot's colour stands for all five, as the last loop compares each of them with it.
    const Color own = SlotColor(1);
    EXPECT_FALSE(Glow(1).ActiveSelf());
    TapAndSettle(Piece(1));
    EXPECT_TRUE(Glow(1).ActiveSelf());
    EXPECT_FALSE(Glow(2).ActiveSelf());
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(SlotColor(slot), feedback->slotLitColor) << slot;
    // A plain tap, without settling, so that the carry is still under way when the target slot's
    // colour is read.
    Tap(*game->PlayerCamera(), Slot(2));
    Frame();
    EXPECT_EQ(SlotColor(2), feedback->slotOverColor) << "the slot it goes to, more";
    Settle();
    // The feedback follows the game's state, so it gets one more frame after the drop to take the
    // glow and colours back.
    Frame();
    EXPECT_FALSE(Glow(1).ActiveSelf());
    for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(SlotColor(slot), own) << slot;
}

// --- shared slots -------------------------------------------------------------------------------

TEST_F(DragAndFeedbackTest, APieceCarriedOntoATakenSlotStandsOnTopWhereATapFindsIt) {
    TapAndSettle(Piece(1));
    TapAndSettle(Slot(3));  // onto blue's slot: equal x passes
    Frame();
    ASSERT_TRUE(scene->IsCleared());
    EXPECT_FLOAT_EQ(X(Piece(1)), X(Piece(2))) << "the x the rules compare is the slot's";
    Frames(20);  // the stack settles, and the lock after the solution ends
    EXPECT_EQ(feedback->StackLevel(Piece(1)), 1);
    EXPECT_EQ(feedback->StackLevel(Piece(2)), 0);
    // The bodies are measured because the pieces themselves share the slot's x; the height of the
    // stack shows in the bodies alone.
    const glm::vec3 top = WorldOf(Body(1)), bottom = WorldOf(Body(2));
    EXPECT_GT(glm::distance(top, bottom), 0.5f) << "one stands above the other";

    // With the 20 frames above this makes about 2 s since the drop settled, enough for the lock
    // that follows a solution to end. A tap during the lock would select nothing.
    Frames(40);
    ASSERT_FALSE(game->IsDisableButton());
    // Taps a point and not a named object, so picking decides which of the two stacked pieces is
    // hit.
    TapAt(*game->PlayerCamera(), top);
    EXPECT_EQ(game->SelectedObject(), &Piece(1)) << "the tap meets the piece seen there";
    Settle();
    TapAt(*game->PlayerCamera(), WorldOf(Body(1)));  // put back, still on top
    Settle();
    // With red still lifted, the next tap would not be a fresh selection of blue.
    ASSERT_FALSE(game->IsSelected());
    // The point saved earlier is still right, since blue has not moved since then.
    TapAt(*game->PlayerCamera(), bottom);
    EXPECT_EQ(game->SelectedObject(), &Piece(2));
    Settle();

    // Blue carried away and back is the latest on the slot: it stands on top now.
    TapAndSettle(Slot(5));
    // Red in the middle and blue at the right is a solution again, so the lock has to run out
    // before blue can be picked up.
    Frames(60);
    TapAndSettle(Piece(2));
    TapAndSettle(Slot(3));
    Frames(20);
    // The levels have swapped, so the order follows the latest arrival on the slot and not the
    // piece's number.
    EXPECT_EQ(feedback->StackLevel(Piece(2)), 1);
    EXPECT_EQ(feedback->StackLevel(Piece(1)), 0);
}

}  // namespace
