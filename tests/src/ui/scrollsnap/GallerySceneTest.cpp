// The gallery scene of the content, headless, used as a player would: drags across the cards,
// taps on the arrows and the dots, flings through the endless list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "src/GameTypes.h"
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

TEST_F(GalleryScene, TheListOfLapsNeverEndsAndKeepsOnlyNearRowsActive) {
    const int rows = laps->NumberOfPanels();
    ASSERT_EQ(rows, 12);
    EXPECT_EQ(laps->CurrentPanel(), 10);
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
