// Screen ray casts: from a camera through a screen point into the collision world.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/picking/Picking.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class PickingTest : public TestSupport::WorldFixture {
protected:
    // The box keeps its default size, which the expected hit depth below relies on.
    void Place(const char* name, glm::vec3 position) {
        SceneObject& o = Make(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>();
    }
};

TEST_F(PickingTest, AScreenRayGoesFromTheCameraThroughTheScreenPoint) {
    SceneObject& eye = Make("Eye");
    eye.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    Place("Centre", {0, 0, 0});
    Place("Right", {2, 0, 0});

    // The camera stands unturned at x = y = 0, so the middle of the screen aims at the box at the
    // origin.
    const glm::vec2 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    RaycastHit hit;
    ASSERT_TRUE(Picking::ScreenRaycast(camera, centre, hit));
    EXPECT_EQ(hit.Object().name, "Centre");
    // The near face: centre z 0 minus half the default depth of 1 gives -0.5, where the far face
    // would give +0.5.
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);

    // Projecting the second box's centre finds its pixel without fixing a resolution or field of
    // view here.
    const glm::vec3 right = camera.WorldToScreenPoint({2, 0, 0});
    ASSERT_TRUE(Picking::ScreenRaycast(camera, {right.x, right.y}, hit));
    EXPECT_EQ(hit.Object().name, "Right");

    EXPECT_FALSE(Picking::ScreenRaycast(camera, {1.0f, 1.0f}, hit));  // a corner: nothing there
}

}  // namespace
