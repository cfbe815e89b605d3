// The gallery scene of the content, headless, used as a player would: drags across the cards,
// taps on the arrows and the dots, flings through the endless list.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "src/GameTypes.h"
#include "src/tangle/PuzzleSceneController.h"
#include "src/ui/scrollsnap/PanorellCustom.h"
#include "support/UiFixture.h"

using namespace Engine;
using Fwk::Core::PanorellCustom;

namespace {

// Screen points from the top-left corner, as the scene's layout is written.
glm::vec2 FromTop(float x, float y) {
    return {x, 1280.0f - y};
}

class GalleryScene : public UiTest::UiFixture {
protected:
    void SetUp() override {
        Game::RegisterGameTypes();
        Content::SetRoot(TR_CONTENT_DIR);
        SceneLoader::Load(world, Content::PathOf("scenes/gallery.json"));
        Frames(2);
        cards = Find("Canvas/Cards").GetComponent<PanorellCustom>();
        laps = Find("Canvas/Laps").GetComponent<PanorellCustom>();
    }
    SceneObject& Find(const char* path) {
        SceneObject* o = world.ActiveScene().Find(path);
        if (!o) throw std::runtime_error(std::string("no ") + path);
        return *o;
    }
    void TapAndSettle(glm::vec2 at) {
        Tap(at);
        Frames(45);
    }
    void Fling(glm::vec2 from, glm::vec2 to) {
        Drag(from, to, 4);
        Frames(60);
    }
    // How far a panel's centre is from its viewport's, on the screen.
    static glm::vec2 Offset(const PanorellCustom& view, int panel) {
        const auto centre = [](const UiRect& r) {
            const auto c = r.WorldCorners();
            return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
        };
        return centre(*UiRect::Of(view.Panels()[panel].Get())) - centre(view.Viewport());
    }
    bool DotOn(int i) {
        return Find(("Canvas/Dots/Dot" + std::to_string(i)).c_str()).GetComponent<Toggle>()->IsOn();
    }
    bool Shown(const char* path) { return Find(path).ActiveSelf(); }
    // The centre of a UI element on the screen.
    glm::vec2 Centre(const std::string& path) {
        const auto c = UiRect::Of(Find(path.c_str()))->WorldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
    }

    PanorellCustom* cards = nullptr;
    PanorellCustom* laps = nullptr;
};

TEST_F(GalleryScene, OpensOnTheFirstCardWithItsNeighbourTurnedAndFaded) {
    EXPECT_EQ(cards->NumberOfPanels(), 5);
    EXPECT_EQ(cards->CurrentPanel(), 0);
    EXPECT_LT(glm::length(Offset(*cards, 0)), 0.5f);
    EXPECT_FALSE(Shown("Canvas/Previous"));
    EXPECT_TRUE(Shown("Canvas/Next"));
    EXPECT_TRUE(DotOn(0));
    const Transform& side = Find("Canvas/Cards/Content/Card2").GetTransform();
    EXPECT_NEAR(side.LocalScale().x, 0.84f, 1e-3f);
    EXPECT_NEAR(side.LocalScale().y, 0.84f, 1e-3f);
    EXPECT_NEAR(side.LocalEulerAngles().z, -7.0f, 1e-3f);
    EXPECT_NEAR(Find("Canvas/Cards/Content/Card2/Title").GetComponent<TextLabel>()->color.a, 0.55f,
                1e-3f);
    EXPECT_EQ(Find("Canvas/Cards/Content/Card1").GetComponent<UiImage>()->color.a, 1.0f);
}

TEST_F(GalleryScene, TheCardsFollowDragsArrowsAndDots) {
    Fling(FromTop(500, 480), FromTop(300, 480));  // a drag to the left across the first card
    EXPECT_EQ(cards->CurrentPanel(), 1);
    EXPECT_LT(glm::length(Offset(*cards, 1)), 0.5f);
    EXPECT_TRUE(DotOn(1));
    EXPECT_TRUE(Shown("Canvas/Previous"));

    TapAndSettle(FromTop(610, 830));  // next
    EXPECT_EQ(cards->CurrentPanel(), 2);
    TapAndSettle(FromTop(440, 830));  // the last dot
    EXPECT_EQ(cards->CurrentPanel(), 4);
    EXPECT_TRUE(DotOn(4));
    EXPECT_FALSE(Shown("Canvas/Next"));
    Fling(FromTop(300, 480), FromTop(500, 480));  // back to the right
    EXPECT_EQ(cards->CurrentPanel(), 3);
    TapAndSettle(FromTop(110, 830));  // previous
    EXPECT_EQ(cards->CurrentPanel(), 2);
    EXPECT_LT(glm::length(Offset(*cards, 2)), 0.5f);
}

// The puzzle's board moves by tweens and animations: the gallery itself needs neither.
class GalleryChoice : public GalleryScene, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        for (FrameSystem* s : Systems()) loop.AddSystem(*s);
        GalleryScene::SetUp();
    }
    void TearDown() override {
        for (FrameSystem* s : Systems()) loop.RemoveSystem(*s);
    }
    std::array<FrameSystem*, 3> Systems() { return {&physics, &tweens, &animators}; }

    PhysicsSystem physics;
    TweenSystem tweens{world};
    AnimatorSystem animators{world};
};

TEST_P(GalleryChoice, ATapOnACardsPlayOpensItsLayoutInThePuzzle) {
    const int board = GetParam();
    TapAndSettle(Centre("Canvas/Dots/Dot" + std::to_string(board - 1)));
    ASSERT_EQ(cards->CurrentPanel(), board - 1);
    const std::string card = "Canvas/Cards/Content/Card" + std::to_string(board);
    EXPECT_EQ(Find((card + "/Title").c_str()).GetComponent<TextLabel>()->GetText(),
              "Board " + std::to_string(board));

    const glm::vec2 play = Centre(card + "/Play");
    Press(play);
    EXPECT_TRUE(world.ActiveScene().Find("Canvas/Cards")) << "nothing happens at the press";
    Release(play);  // the click: the scene changes at the end of this frame
    EXPECT_FALSE(world.ActiveScene().Find("Canvas/Cards")) << "the gallery has gone";
    SceneObject* puzzle = world.ActiveScene().Find("Puzzle Scene");
    ASSERT_NE(puzzle, nullptr);
    Frames(3);  // the board hides itself at its first frame; the layout shows one frame later
    auto* controller = puzzle->GetComponent<Game::PuzzleSceneController>();
    EXPECT_EQ(controller->Layout(), board);
    EXPECT_EQ(world.ActiveScene().Find("Canvas/Header/Title")->GetComponent<TextLabel>()->GetText(),
              "Layout " + std::to_string(board) + " of 5");
}
INSTANTIATE_TEST_SUITE_P(Boards, GalleryChoice, testing::Values(1, 3, 5));

TEST_F(GalleryScene, ADragThatStartsOnAPlayButtonMovesTheCardsAndOpensNothing) {
    Fling(Centre("Canvas/Cards/Content/Card1/Play"),
          Centre("Canvas/Cards/Content/Card1/Play") - glm::vec2(250, 0));
    EXPECT_EQ(cards->CurrentPanel(), 1);
    EXPECT_TRUE(world.ActiveScene().Find("Canvas/Cards"));
}

TEST_F(GalleryScene, TheListOfLapsNeverEndsAndKeepsOnlyNearRowsActive) {
    const int rows = laps->NumberOfPanels();
    ASSERT_EQ(rows, 12);
    EXPECT_EQ(laps->Panels()[laps->CurrentPanel()]->name, "Lap1") << "opens on rank 1";
    const float step = 64.0f * 1.15f;
    int passed = 0, previous = laps->CurrentPanel();
    for (int fling = 0; fling < 8; ++fling) {
        SCOPED_TRACE(fling);
        Fling(FromTop(360, 1150), FromTop(360, 1020));  // upwards, one fling at a time
        const int shown = laps->CurrentPanel();
        // Upwards the rows below come in: lower numbers, wrapping from 0 to 11.
        const int moved = (previous - shown + rows) % rows;
        EXPECT_GT(moved, 0);
        passed += moved;
        previous = shown;
        EXPECT_LT(std::abs(Offset(*laps, shown).y), 0.5f);
        // The rows next to it stand one step away, whichever end they wrapped from.
        EXPECT_NEAR(Offset(*laps, (shown + 1) % rows).y, step, 0.5f);
        EXPECT_NEAR(Offset(*laps, (shown + rows - 1) % rows).y, -step, 0.5f);
        int active = 0;
        for (const auto& panel : laps->Panels()) active += panel->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, 5);  // within one cell beyond the viewport's edges
    }
    EXPECT_GE(passed, 2 * rows);  // round the list twice
}

}  // namespace
