#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiTextures.h"
#include "support/UiFixture.h"

using namespace Engine;

namespace {

class UiDrawingTest : public UiTest::UiFixture {
protected:
    UiImage& Solid(const char* name, SceneObject* parent, glm::vec2 center, glm::vec2 size,
                   Color c) {
        UiImage& image = MakeImage(name, parent, center, size);
        image.color = c;
        return image;
    }
    const UiBatch& Draw() {
        batch.Clear();
        canvas->DrawUi(batch);
        return batch;
    }
    glm::vec4 QuadColor(std::size_t quad) const { return batch.Vertices()[quad * 4].color; }
    Rect QuadBounds(std::size_t quad) const {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (std::size_t i = 0; i < 4; ++i) {
            lo = glm::min(lo, batch.Vertices()[quad * 4 + i].position);
            hi = glm::max(hi, batch.Vertices()[quad * 4 + i].position);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    UiBatch batch;
};

const Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1}, Grey{0.5f, 0.5f, 0.5f, 1};

TEST_F(UiDrawingTest, GraphicsDrawInHierarchyOrderAndHiddenOnesNot) {
    UiImage& a = Solid("A", nullptr, {100, 100}, {50, 50}, Red);
    Solid("B", &a.Owner(), {10, 0}, {20, 20}, Green);  // a child draws over its parent
    Solid("C", nullptr, {300, 100}, {50, 50}, Blue);   // a later sibling over both
    Solid("Inactive", nullptr, {10, 10}, {5, 5}, Grey).Owner().SetActive(false);
    Solid("Disabled", nullptr, {10, 10}, {5, 5}, Grey).SetEnabled(false);
    Solid("Transparent", nullptr, {10, 10}, {5, 5}, Color(1, 1, 1, 0));
    Draw();
    ASSERT_EQ(batch.QuadCount(), 3u);
    EXPECT_EQ(QuadColor(0), Red.ToVec4());
    EXPECT_EQ(QuadColor(1), Green.ToVec4());
    EXPECT_EQ(QuadColor(2), Blue.ToVec4());
    const Rect child = QuadBounds(1);  // screen pixels
    EXPECT_EQ(child, (Rect{100, 90, 20, 20}));
}

TEST_F(UiDrawingTest, AMaskClipsItsSubtreeOnly) {
    UiImage& view = Solid("View", nullptr, {360, 640}, {100, 100}, Grey);
    view.Owner().AddComponent<RectMask>();
    Solid("Inside", &view.Owner(), {0, 0}, {300, 20}, Red);
    Solid("After", nullptr, {360, 640}, {300, 20}, Blue);
    Draw();
    ASSERT_EQ(batch.Runs().size(), 2u);  // the view and its child share the clip
    EXPECT_TRUE(batch.Runs()[0].clipped);
    EXPECT_EQ(batch.Runs()[0].clip, (Rect{310, 590, 100, 100}));
    EXPECT_EQ(batch.Runs()[0].quadCount, 2u);
    EXPECT_FALSE(batch.Runs()[1].clipped);
}

TEST_F(UiDrawingTest, RoundedCornersAreCellsOfOneDiscAtMostHalfTheShorterSide) {
    UiImage& panel = Solid("Panel", nullptr, {360, 640}, {200, 100}, Red);
    panel.cornerRadius = 20;
    Draw();
    ASSERT_EQ(batch.QuadCount(), 9u);  // corners, edges and middle
    ASSERT_EQ(batch.Runs().size(), 1u);
    EXPECT_EQ(batch.Runs()[0].texture, &UiTextures::Disc());
    EXPECT_EQ(QuadBounds(0), (Rect{260, 590, 20, 20}));   // the bottom-left corner
    EXPECT_EQ(QuadBounds(4), (Rect{280, 610, 160, 60}));  // the middle

    panel.cornerRadius = 100;  // more than half the height: a pill, with no middle row
    Draw();
    ASSERT_EQ(batch.QuadCount(), 6u);
    EXPECT_EQ(QuadBounds(0), (Rect{260, 590, 50, 50}));
}

TEST_F(UiDrawingTest, TurnedAndFlattenedGraphicsAreHitWhereTheyAreDrawn) {
    UiImage& turned = Solid("Turned", nullptr, {200, 640}, {100, 100}, Red);
    turned.GetTransform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(Canvas::RaycastAll({200, 640}), &turned);
    EXPECT_EQ(Canvas::RaycastAll({200 + 65, 640}), &turned);       // a corner of the diamond
    EXPECT_EQ(Canvas::RaycastAll({200 + 45, 640 + 45}), nullptr);  // a corner of the square

    // Scale with z 0, as panel effects set it: no inverse exists, the hit test still works.
    UiImage& flat = Solid("Flat", nullptr, {500, 640}, {200, 100}, Blue);
    flat.GetTransform().SetLocalScale({0.5f, 1.0f, 0.0f});
    EXPECT_EQ(Canvas::RaycastAll({540, 640}), &flat);
    EXPECT_EQ(Canvas::RaycastAll({560, 640}), nullptr);
}

TEST_F(UiDrawingTest, AWorldSpaceCanvasIsSeenThroughTheCamera) {
    SceneObject& eye = Make("Camera");
    Camera& camera = eye.AddComponent<Camera>();
    // A board 2 x 2 world units, 10 in front of the camera (100 UI units per world unit).
    SceneObject& board = Make("Board");
    Canvas& worldCanvas = board.AddComponent<Canvas>();
    worldCanvas.renderMode = CanvasRenderMode::WorldSpace;  // from now on the transform is ours
    board.GetTransform().SetPosition({1, 0, 10});
    board.GetTransform().SetLocalScale(glm::vec3(0.01f));
    worldCanvas.GetRect().SetSizeDelta({200, 200});
    UiImage& image = board.AddComponent<UiImage>();

    batch.Clear();
    worldCanvas.DrawUi(batch);
    ASSERT_EQ(batch.QuadCount(), 1u);
    const glm::vec3 topRight = camera.WorldToScreenPoint({2, 1, 10});
    EXPECT_NEAR(batch.Vertices()[2].position.x, topRight.x, 0.01f);
    EXPECT_NEAR(batch.Vertices()[2].position.y, topRight.y, 0.01f);

    const glm::vec3 center = camera.WorldToScreenPoint({1, 0, 10});
    EXPECT_EQ(worldCanvas.Raycast(glm::vec2(center)), &image);
    EXPECT_EQ(worldCanvas.Raycast(glm::vec2(topRight) + glm::vec2(5, 5)), nullptr);

    eye.SetActive(false);  // no camera: nothing to draw or hit
    batch.Clear();
    worldCanvas.DrawUi(batch);
    EXPECT_TRUE(batch.IsEmpty());
    EXPECT_EQ(worldCanvas.Raycast(glm::vec2(center)), nullptr);
}

}  // namespace
