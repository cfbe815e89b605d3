// Camera projection: world-to-screen, screen-to-world and screen rays agree with each other
// and with the Screen's size, in headless worlds.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Camera;
using Engine::Display;

// Checks that a camera's projection and its inverse agree, by sending known world points to the
// screen and back, both as points and as rays. Tests build cameras through the shared helper and
// read pixel results against the fixture's display, whose size they may change first. The
// parameterised tests repeat the round trip for several poses, fields of view and screen shapes.
// The last tests cover which camera counts as the main one and how the layer mask is read.
class CameraTest : public TestSupport::WorldFixture {
protected:
    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, float fov = 60.0f) {
        Engine::SceneObject& o = Make("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        Camera& c = o.AddComponent<Camera>();
        c.fieldOfView = fov;
        return c;
    }
    Display display{{720, 1280}};
};

TEST_F(CameraTest, PointsAheadLandWhereOurAxesSay) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // A point on the axis lands at half the display's size, 720 / 2 and 1280 / 2, whatever the
    // field of view.
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3f);
    // The z of a screen point is the distance ahead of the camera in world units, not a normalised
    // depth.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // +x is to the right and +y up on screen (origin bottom-left) for a camera looking along +z.
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}).x, 360.0f);
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 10}).y, 640.0f);
    // The top edge of the view is fieldOfView / 2 above the axis.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 10}).y, 1280.0f,
                1e-2f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsForward) {
    Camera& camera = MakeCamera({2, 1, 0}, {0, 90, 0});  // yaw 90: looks along +x
    // The point is at the camera's height and 7 - 2 = 5 units along +x, so it is centred with a
    // depth of 5.
    const glm::vec3 p = camera.WorldToScreenPoint({7, 1, 0});
    EXPECT_NEAR(p.x, 360.0f, 1e-2f);
    EXPECT_NEAR(p.y, 640.0f, 1e-2f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
    glm::ivec2 screen;
    // GoogleTest finds this by argument-dependent lookup and uses it to describe the failing pose.
    friend void PrintTo(const Pose& p, std::ostream* os) {
        *os << "at " << p.position.x << "," << p.position.y << "," << p.position.z << " turned "
            << p.euler.x << "," << p.euler.y << "," << p.euler.z << " fov " << p.fov << " on "
            << p.screen.x << "x" << p.screen.y;
    }
};

// CameraTest is a plain fixture, so the parameter interface is mixed in rather than inherited from
// TestWithParam.
class CameraRoundTrip : public CameraTest, public testing::WithParamInterface<Pose> {};

TEST_P(CameraRoundTrip, ScreenPointsRaysAndWorldPointsAgree) {
    const Pose pose = GetParam();
    display.SetRenderingResolution(pose.screen, true);
    Camera& camera = MakeCamera(pose.position, pose.euler, pose.fov);
    // Stops here if the camera does not see the pose's resolution, since the pixel values below
    // would then mean nothing.
    ASSERT_EQ(camera.PixelWidth(), pose.screen.x);
    // Offsets are laid along the camera's own axes, so offset.z is the expected depth for any
    // rotation: (1, -2, 9) is one right, two down and nine ahead.
    const glm::vec3 forward = camera.GetTransform().Forward();
    const glm::vec3 right = camera.GetTransform().Right();
    const glm::vec3 up = camera.GetTransform().Up();
    for (const glm::vec3 offset :
         {glm::vec3(0, 0, 4), glm::vec3(1, -2, 9), glm::vec3(-3, 1.5f, 20)}) {
        const glm::vec3 world =
            pose.position + right * offset.x + up * offset.y + forward * offset.z;
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, offset.z, 1e-3f);

        const glm::vec3 back = camera.ScreenToWorldPoint(screen);
        // The tolerance grows with distance, 0.004 at depth 4 and 0.02 at depth 20, because the
        // same error in pixels spans more of the world further away.
        EXPECT_LT(glm::distance(back, world), 1e-3f * offset.z)
            << "screen " << screen.x << ", " << screen.y;

        const Engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Rays start on the near plane, not at the camera's position. Measuring along forward
        // gives the same distance for pixels off the centre.
        EXPECT_NEAR(glm::dot(ray.origin - pose.position, forward), camera.nearClipPlane, 1e-4f);
        // With a unit direction this dot product is the distance along the ray to its closest
        // approach to the point, so GetPoint(along) must land on the point itself.
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_LT(glm::distance(ray.GetPoint(along), world), 1e-3f * offset.z);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraRoundTrip,
                         testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, 60, {720, 1280}},
                                         Pose{{3, 5, -8}, {20, 0, 0}, 45, {590, 1280}},
                                         Pose{{-1, 2, 4}, {10, 135, 30}, 70, {1280, 720}},
                                         Pose{{0, 10, 0}, {90, 0, 0}, 30, {886, 1920}}));

TEST_F(CameraTest, ProjectionFollowsTheRenderingResolution) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The camera already exists when the size changes, so it has to follow the current size rather
    // than the one it was made under.
    display.SetWindowSize({1080, 2340});
    const glm::vec3 world{1, 1, 10};
    const glm::vec3 atWindow = camera.WorldToScreenPoint(world);
    display.SetRenderingResolution({590, 1280}, true);
    const glm::vec3 atTarget = camera.WorldToScreenPoint(world);
    // Same place in the picture, in the smaller target's pixels.
    EXPECT_NEAR(atTarget.x / 590.0f, atWindow.x / 1080.0f, 2e-3f);
    // The two shapes differ slightly, 590 / 1280 = 0.4609 against 1080 / 2340 = 0.4615, so the
    // fractions match only within a small tolerance.
    EXPECT_NEAR(atTarget.y / 1280.0f, atWindow.y / 2340.0f, 2e-3f);
}

TEST_F(CameraTest, MainIsTheActiveEnabledCameraDrawnFirst) {
    Camera& back = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& front = MakeCamera({0, 0, 0}, {0, 0, 0});
    back.depth = 1.0f;
    front.depth = -1.0f;
    EXPECT_EQ(Camera::Main(), &front);
    ASSERT_EQ(Camera::AllCameras().size(), 2u);
    EXPECT_EQ(Camera::AllCameras()[1], &back);

    front.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &back);
    back.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The camera is enabled again before it is destroyed, so the empty list shows that destruction
    // removes it; the other one is still inactive.
    front.SetEnabled(true);
    world.DestroyImmediate(front.Owner());
    EXPECT_TRUE(Camera::AllCameras().empty());
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.cullingMask = (1u << Engine::Layers::Default) | (1u << Engine::Layers::UI);
    EXPECT_TRUE(camera.DrawsLayer(Engine::Layers::Default));
    EXPECT_TRUE(camera.DrawsLayer(Engine::Layers::UI));
    EXPECT_FALSE(camera.DrawsLayer(Engine::Layers::IgnoreRaycast));
    // Layers 32 and -1 have no bit in a 32-bit mask, and shifting by them is undefined in C++, so
    // they must be answered without a shift.
    EXPECT_FALSE(camera.DrawsLayer(32));
    EXPECT_FALSE(camera.DrawsLayer(-1));
}

}  // namespace
