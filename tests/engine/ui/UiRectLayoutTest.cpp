/*
 * Checks how a rectangle follows from its anchors, pivot, size delta and position, and how it is
 * kept up when its parent is resized, its transform is moved or it gets another parent. Expected
 * values are in the parent's local space, where the parent's pivot is the origin and y points up;
 * InParent converts to that space and ExpectRect compares with a small tolerance. The last test
 * changes the screen size and checks the scale of the canvas and the place of a rectangle anchored
 * to its corner.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "support/UiFixture.h"

using namespace Engine;
using UiTest::RectSpec;

namespace {

// The child's rectangle in its parent's local space.
Rect InParent(const UiRect& r) {
    // The rectangle is measured from its own pivot, and the local position says where that pivot
    // lies in the parent, so the sum gives the corner. For a 100 x 50 rectangle centred on the
    // parent's pivot this is 0 - 50 and 0 - 25.
    const Rect local = r.GetRect();
    const glm::vec3 p = r.GetTransform().LocalPosition();
    return {p.x + local.x, p.y + local.y, local.width, local.height};
}

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class UiRectLayoutTest : public UiTest::UiFixture {
protected:
    // A 400 x 300 parent centred on its pivot: its rectangle spans -200..200 by -150..150.
    UiRect& Parent(glm::vec2 pivot = glm::vec2(0.5f)) {
        return MakeRect("Parent", nullptr, {.pivot = pivot, .sizeDelta = {400, 300}});
    }
};

struct LayoutCase {
    const char* name;
    RectSpec spec;
    Rect expected;  // in the parent's local space
};

TEST_F(UiRectLayoutTest, AnchorsPivotAndSizeDeltaGiveTheRectangle) {
    // In the last case the anchors lie at a quarter and three quarters of the 400 width, a span of
    // 200; the size delta makes it 210, and the centred pivot puts the left edge at -105. In the
    // case before it, the pivot sits at x 20 with a quarter of the 100 width to its left, so the
    // rectangle starts at -5.
    const LayoutCase cases[] = {
        {"fixed size at the centre", {.sizeDelta = {100, 50}}, {-50, -25, 100, 50}},
        {"stretched over the parent",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
         {-200, -150, 400, 300}},
        {"stretched with margins of 10",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}},
         {-190, -140, 380, 280}},
        {"bottom-left corner, pivot at its corner",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .sizeDelta = {50, 40},
          .position = {5, 6}},
         {-195, -144, 50, 40}},
        {"top-right corner, moved inwards",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .sizeDelta = {60, 30},
          .position = {-10, -10}},
         {130, 110, 60, 30}},
        {"full width, fixed height along the top",
         {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 40}},
         {-200, 110, 400, 40}},
        {"an off-centre pivot moves the rectangle around its position",
         {.pivot = {0.25f, 0.75f}, .sizeDelta = {100, 100}, .position = {20, 0}},
         {-5, -75, 100, 100}},
        {"anchors apart: the span plus the size delta",
         {.anchorMin = {0.25f, 0.5f}, .anchorMax = {0.75f, 0.5f}, .sizeDelta = {10, 20}},
         {-105, -10, 210, 20}},
    };
    UiRect& parent = Parent();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The children pile up under one parent as the loop runs; each is placed from the parent
        // alone, so its siblings do not matter.
        UiRect& child = MakeRect(c.name, &parent.Owner(), c.spec);
        ExpectRect(InParent(child), c.expected);
        EXPECT_NEAR(child.Width(), c.expected.width, 1e-3f);
        EXPECT_NEAR(child.Height(), c.expected.height, 1e-3f);
        EXPECT_EQ(child.AnchoredPosition(), c.spec.position);
    }
}

TEST_F(UiRectLayoutTest, AParentsPivotMovesWhereItsAnchorsFall) {
    UiRect& parent = Parent({0, 0});  // spans 0..400 by 0..300
    UiRect& child = MakeRect("Child", &parent.Owner(), {.sizeDelta = {100, 100}});
    // The default anchors sit in the middle of the parent, now at 200, 150, and half the child's
    // size is taken off.
    ExpectRect(InParent(child), {150, 100, 100, 100});
}

TEST_F(UiRectLayoutTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
    UiRect& parent = Parent();
    UiRect& corner = MakeRect("Corner", &parent.Owner(),
                              {.anchorMin = {1, 1},
                               .anchorMax = {1, 1},
                               .pivot = {1, 1},
                               .sizeDelta = {60, 30},
                               .position = {-10, -10}});
    UiRect& fill = MakeRect("Fill", &parent.Owner(),
                            {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}});
    UiRect& inner = MakeRect(
        "Inner", &fill.Owner(),
        {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {10, 10}});

    parent.SetSizeDelta({600, 500});  // spans -300..300 by -250..250
    // The parent's right edge is at 300, so 300 - 10 - 60 = 230, and from the top 250 - 10 - 30 =
    // 210.
    ExpectRect(InParent(corner), {230, 210, 60, 30});
    EXPECT_EQ(corner.AnchoredPosition(), glm::vec2(-10, -10));
    ExpectRect(InParent(fill), {-290, -240, 580, 480});
    ExpectRect(InParent(inner),
               {-290, -240, 10, 10});  // the grandchild follows its parent's corner

    parent.SetPivot({0, 0});  // the parent's rectangle now starts at its position
    // The parent now spans 0 to 600 by 0 to 500, so the same margins give 600 - 10 - 60 = 530 and
    // 500 - 10 - 30 = 460.
    ExpectRect(InParent(corner), {530, 460, 60, 30});
}

TEST_F(UiRectLayoutTest, MovingTheTransformMovesTheRectangle) {
    UiRect& parent = Parent();
    UiRect& child = MakeRect("Child", &parent.Owner(), {.position = {10, 10}});
    child.GetTransform().SetLocalPosition({50, -20, 3});  // as a tween or a follower would
    // The two positions are equal here only because anchors and parent pivot are both centred,
    // which puts the anchor point at the parent's origin.
    EXPECT_EQ(child.AnchoredPosition(), glm::vec2(50, -20));
    parent.SetSizeDelta({200, 100});  // the moved place is kept as the anchored position
    EXPECT_EQ(child.AnchoredPosition(), glm::vec2(50, -20));
    EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().z, 3.0f);  // z is the transform's own
}

TEST_F(UiRectLayoutTest, ARectangleMovedToAnotherParentTakesItsSizeFromIt) {
    UiRect& big = Parent();
    UiRect& small = MakeRect("Small", nullptr, {.sizeDelta = {200, 100}});
    UiRect& fill = MakeRect("Fill", &big.Owner(),
                            {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    UiRect& corner = MakeRect(
        "Corner", &fill.Owner(),
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {10, 10}});
    fill.GetTransform().SetParent(&small.GetTransform(), false);
    // Stretched anchors with no size delta take over the parent's size exactly, so the new parent
    // shows directly.
    EXPECT_EQ(fill.Size(), glm::vec2(200, 100));
    fill.AnchoredPosition();  // any use of the moved rectangle brings its children along
    // The moved rectangle is now 200 x 100 and spans -100 to 100 by -50 to 50, so its 10 x 10
    // child in the top-right corner starts at 90, 40.
    ExpectRect(InParent(corner), {90, 40, 10, 10});
}

TEST_F(UiRectLayoutTest, SetSizeKeepsTheAnchorsAndSetsTheSizeDelta) {
    UiRect& parent = Parent();
    UiRect& child = MakeRect("Child", &parent.Owner(),
                             {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .sizeDelta = {0, 20}});
    child.SetSize({300, 50});
    // Across, the anchors span the parent's 400, so a width of 300 needs a delta of -100. Upwards
    // they coincide, so the delta is the height itself.
    EXPECT_EQ(child.SizeDelta(), glm::vec2(-100, 50));
    EXPECT_EQ(child.Size(), glm::vec2(300, 50));
}

struct ScaleCase {
    glm::ivec2 screen;
    float match;
    float scale;
};

TEST_F(UiRectLayoutTest, TheCanvasScalesItsReferenceResolutionToTheScreen) {
    // In the halfway case the ratios are 1.78 for the width and 0.56 for the height. Their product
    // is 1, so the mean on the log scale is 1, where a plain average would give 1.17.
    const ScaleCase cases[] = {
        {{720, 1280}, 0.0f, 1.0f},              // the reference itself
        {{1080, 1920}, 0.0f, 1.5f},             // same aspect, larger
        {{1280, 720}, 0.0f, 1280.0f / 720.0f},  // landscape, matching the width
        {{1280, 720}, 1.0f, 720.0f / 1280.0f},  // matching the height
        {{1280, 720}, 0.5f, 1.0f},              // halfway, on the log scale: the ratios cancel
    };
    UiRect& corner = MakeRect("TopRight", nullptr,
                              {.anchorMin = {1, 1},
                               .anchorMax = {1, 1},
                               .pivot = {1, 1},
                               .sizeDelta = {100, 50},
                               .position = {-20, -20}});
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.x << " x " << c.screen.y << " match " << c.match);
        Display display(c.screen);
        // The screen and the match are both set before the frame, as the scale and the sizes below
        // are read from its outcome.
        canvas->matchWidthOrHeight = c.match;
        Frame();
        EXPECT_NEAR(canvas->PixelScale(), c.scale, 1e-4f);
        const glm::vec2 size = canvas->GetRect().Size();
        // The canvas size in units times the scale has to cover the screen on both axes. In
        // landscape matched to the width, the canvas is 720 x 405 units at a scale of 1.78.
        EXPECT_NEAR(size.x * c.scale, c.screen.x, 1e-2f);
        EXPECT_NEAR(size.y * c.scale, c.screen.y, 1e-2f);
        // The corner rectangle's top-right corner stays 20 units in from the screen's.
        const glm::vec3 topRight = corner.WorldCorners()[2];
        // The margin is in units and grows with the scale: at 1.5 the 20 units are 30 pixels, so
        // the corner lies at 1050 on a screen 1080 wide.
        EXPECT_NEAR(topRight.x, c.screen.x - 20.0f * c.scale, 1e-2f);
        EXPECT_NEAR(topRight.y, c.screen.y - 20.0f * c.scale, 1e-2f);
    }
}

}  // namespace
