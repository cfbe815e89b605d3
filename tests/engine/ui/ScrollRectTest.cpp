#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "support/UiFixture.h"

using namespace Engine;

namespace {

// A viewport of 400 x 200 at the screen's centre (x 160..560) holding content 1000 wide whose
// left edge starts at the viewport's left edge; only horizontal scrolling.
class ScrollRectTest : public UiTest::UiFixture {
protected:
    ScrollRectTest() {
        UiImage& view = MakeImage("View", nullptr, {360, 640}, {400, 200});
        view.Owner().AddComponent<RectMask>();
        content = &MakeRect("Content", &view.Owner(),
                            {.anchorMin = {0, 0.5f},
                             .anchorMax = {0, 0.5f},
                             .pivot = {0, 0.5f},
                             .sizeDelta = {1000, 200}});
        scroll = &view.Owner().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
    }
    float X() const { return content->AnchoredPosition().x; }

    UiRect* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ADragMovesTheContentAlongTheAxesSwitchedOn) {
    // The drag begins 10 pixels in, where the threshold is crossed; from there the content
    // follows the pointer. The vertical part of the drag is ignored.
    Drag({400, 640}, {300, 680}, 10, false);
    EXPECT_NEAR(X(), -90.0f, 1e-3f);
    EXPECT_EQ(content->AnchoredPosition().y, 0.0f);
    EXPECT_TRUE(scroll->IsDragging());
    // Its velocity follows the pointer: 10 pixels a frame at 30 frames a second.
    EXPECT_NEAR(scroll->Velocity().x, -300.0f, 15.0f);
    Release({300, 680});
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, InertiaDecaysTheVelocityAtTheDecelerationRate) {
    for (const float rate : {0.135f, 0.5f}) {
        SCOPED_TRACE(rate);
        content->SetAnchoredPosition({-300, 0});
        scroll->movementType = ScrollMovement::Unrestricted;
        scroll->decelerationRate = rate;
        scroll->SetVelocity({-200, 0});
        Frames(30);  // one second
        EXPECT_NEAR(scroll->Velocity().x, -200.0f * rate, 0.5f);
        // It moved by the integral of the decaying speed.
        const float travelled = -200.0f * (1.0f - rate) / std::log(1.0f / rate);
        EXPECT_NEAR(X(), -300.0f + travelled, 4.0f);
    }
    scroll->inertia = false;  // no inertia: no coasting
    scroll->SetVelocity({-200, 0});
    const float before = X();
    Frames(5);
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(X(), before);
}

struct EdgeCase {
    const char* name;
    ScrollMovement mode;
    bool inBoundsWhileDragged;
    float afterRelease;  // x of the content one second after the release
};

TEST_F(ScrollRectTest, PastAnEdgeEachMovementModeBehavesAsItSays) {
    const EdgeCase cases[] = {
        {"elastic: resists, then springs back", ScrollMovement::Elastic, false, 0.0f},
        {"clamped: stops at the edge", ScrollMovement::Clamped, true, 0.0f},
        {"unrestricted: stays where dropped", ScrollMovement::Unrestricted, false, 180.0f},
    };
    scroll->inertia = false;
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        content->SetAnchoredPosition({0, 0});
        scroll->movementType = c.mode;
        // 200 to the right in steps of 20: the drag begins at the first step, so 180 past
        // the left edge.
        Drag({300, 640}, {500, 640}, 10, false);
        const float dragged = X();
        if (c.inBoundsWhileDragged) {
            EXPECT_EQ(dragged, 0.0f);
        } else if (c.mode == ScrollMovement::Elastic) {
            EXPECT_GT(dragged, 20.0f);   // visibly past the edge,
            EXPECT_LT(dragged, 100.0f);  // but held back
        } else {
            EXPECT_NEAR(dragged, 180.0f, 1e-3f);
        }
        Release({500, 640});
        Frames(30);
        EXPECT_NEAR(X(), c.afterRelease, 0.5f);
    }
}

TEST_F(ScrollRectTest, ElasticContentCoastingPastTheFarEdgeComesBack) {
    content->SetAnchoredPosition({-550, 0});  // 50 from the far edge (-600)
    scroll->SetVelocity({-1500, 0});
    Frames(3);
    EXPECT_LT(X(), -600.0f);  // carried past the edge
    Frames(30);
    EXPECT_NEAR(X(), -600.0f, 0.5f);
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollRectTest, ADisabledScrollRectIgnoresDragsAndStandsStill) {
    scroll->SetEnabled(false);
    scroll->SetVelocity({-500, 0});
    Drag({400, 640}, {300, 640}, 10);
    Frames(5);
    EXPECT_EQ(X(), 0.0f);
}

}  // namespace
