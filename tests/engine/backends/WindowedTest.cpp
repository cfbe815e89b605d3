// The game in a real window under a private Xvfb: a fixture scene of known colours drawn
// through the GLES 3 backend, read back and probed where the camera math says things are.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "engine/backends/ImageFile.h"
#include "engine/backends/Shell.h"
#include "engine/backends/gles3/Gles3RenderBackend.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiPass.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"
#include "support/XvfbServer.h"

namespace {

using namespace Engine;
using Rgba = std::array<std::uint8_t, 4>;

// Maps 0..255 channels to the 0..1 floats of a Color, so a scene can be described in the same
// bytes that are probed later. An alpha of 128 becomes 128 / 255, about 0.502, slightly more than
// half, and the blended colours expected below depend on that.
Color Byte(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// MakeCamera gives this to each camera, and the probes repeat it as the bytes 32, 64, 192, so both
// have to change together.
const Color Background = Byte(32, 64, 192);

::testing::AssertionResult Near(const Image& image, glm::vec2 screen, Rgba expected,
                                int tolerance = 2) {
    // Screen points count y upwards from the bottom while image rows count from the top, hence the
    // flip: in a picture 640 high, y = 635 is row 4. The casts drop fractions, so a projected
    // point lands on the pixel that contains it.
    const int x = static_cast<int>(screen.x), row = image.height - 1 - static_cast<int>(screen.y);
    // A projected point can fall off the picture; that is reported as a failure with its pixel
    // instead of being looked up.
    if (x < 0 || row < 0 || x >= image.width || row >= image.height)
        return ::testing::AssertionFailure()
               << "probe " << x << ", " << row << " is outside the picture";
    const Rgba got = image.At(x, row);
    // Alpha is not compared, which lets the expected colours leave out their fourth value.
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel at screen " << screen.x << ", " << screen.y << " is (" << int(got[0])
                   << ", " << int(got[1]) << ", " << int(got[2]) << "), expected ("
                   << int(expected[0]) << ", " << int(expected[1]) << ", " << int(expected[2])
                   << ")";
    return ::testing::AssertionSuccess();
}

// Sums red, green and blue, so the result runs from 0 to 765. The point has to lie inside the
// picture: the bounds test that Near makes is not repeated here.
int Brightness(const Image& image, glm::vec2 screen) {
    const Rgba p =
        image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    return p[0] + p[1] + p[2];
}

// Owns the window for one test. Open has to come first, because Capture and the renderer settings
// go through the shell, which is null until then; after that a test builds its scene with
// MakeCamera and Put and looks at what Capture returns.
class Windowed : public TestSupport::WorldFixture {
protected:
    void Open(glm::ivec2 size) {
        shell = Shell::Create({.headless = false, .size = size, .title = "render test"}, loop);
    }
    // The shell was created on the fixture's loop, so it is dropped here, while the loop and the
    // world still exist.
    void TearDown() override { shell.reset(); }

    Camera& MakeCamera() {
        Camera& camera = Make("Camera").AddComponent<Camera>();
        camera.backgroundColor = Background;
        camera.fieldOfView = 60.0f;
        return camera;
    }
    // Returns the renderer so that a caller can go on to scale or turn the object, or reach its
    // layer through Owner.
    MeshRenderer& Put(PrimitiveType type, glm::vec3 position, Material material) {
        SceneObject& o = Make("Thing");
        o.GetTransform().SetPosition(position);
        return o.AddComponent<MeshRenderer>(type, material);
    }
    // The request goes in before the frame, so that the frame drawn next is the one read back. If
    // no picture arrives, the test is marked as failed and an empty Image is returned, so the
    // caller's size check or probes fail instead of an empty optional being read.
    Image Capture() {
        shell->GetRenderer().RequestCapture();
        Frame();
        std::optional<Image> image = shell->GetRenderer().TakeCapture();
        EXPECT_TRUE(image.has_value());
        return image.value_or(Image{});
    }

    std::unique_ptr<Shell> shell;
};

// Lets a test supply its UI as a lambda. The function must be set before a frame draws it, since
// calling an empty std::function throws, and the tests' drawers are locals, so each is taken out
// of UiPass before its test ends.
struct QuadDrawer : UiDrawer {
    std::function<void(UiBatch&)> draw;
    void DrawUi(UiBatch& batch) override { draw(batch); }
};

// Puts one of each kind of drawing into a single frame: flat, lit, translucent, textured and
// clipped. World objects are probed where the camera projects them, UI rectangles at their own
// screen positions.
TEST_F(Windowed, KnownColoursAppearWhereTheCameraPutsThem) {
    TR_REQUIRE_XVFB();
    Open({360, 640});
    ASSERT_EQ(Display::Current()->WindowSize(), glm::ivec2(360, 640));
    EXPECT_FALSE(DeviceInfo::GraphicsDeviceName().empty());  // the GL renderer's name

    Camera& camera = MakeCamera();
    Make("Light").AddComponent<Light>().ambientColor =
        Byte(51, 51, 51);  // shines along +z, as the camera looks
    const Material red{Byte(255, 0, 0), Shading::Flat, false};
    const Material green{Byte(0, 255, 0), Shading::Smooth, false};
    const Material glass{Byte(255, 255, 255, 128), Shading::Smooth, false};
    Put(PrimitiveType::Box, {-1, 1.5f, 6}, red);
    Put(PrimitiveType::Quad, {1, -1.5f, 6}, green);
    // Scaled to radius 1 around z = 5, so its nearest point is at z = 4, which is where the middle
    // is probed.
    Put(PrimitiveType::Sphere, {0, 0, 5}, {Color::White(), Shading::Smooth, true})
        .GetTransform()
        .SetLocalScale(glm::vec3(2));
    Put(PrimitiveType::Quad, {-1, -1.5f, 4}, glass).GetTransform().SetLocalScale(glm::vec3(0.6f));

    Texture checker(2, 2);
    const std::uint8_t texels[16] = {
        255, 0, 0,   255, 0,   255, 0,   255,   // top row: red, green
        0,   0, 255, 255, 255, 255, 255, 255};  // bottom row: blue, white
    std::copy(std::begin(texels), std::end(texels), checker.Pixels().begin());
    // Each texel is stretched to a block of 20 by 20 pixels. Nearest filtering keeps the blocks
    // flat, so the probes in their centres can demand exact colours.
    checker.SetFilter(TextureFilter::Nearest);
    // One byte per texel holds coverage alone; the colour comes from the rectangle that uses it,
    // here magenta.
    Texture coverage(2, 1, TextureFormat::Alpha8);
    coverage.Pixels()[0] = 255;  // left covered, right clear
    coverage.SetFilter(TextureFilter::Nearest);
    QuadDrawer ui;
    ui.draw = [&](UiBatch& b) {
        b.AddRect({10, 10, 40, 20}, Byte(255, 255, 0));
        b.AddRect({300, 580, 40, 40}, Color::White(), &checker);
        b.AddRect({300, 500, 40, 20}, Byte(255, 0, 255), &coverage);
        // The clip spans x 100 to 120 and y 10 to 30, while the rectangle spans 90 to 190 and 0 to
        // 100. A point at 110, 20 is in both; one at 95, 20 is in the rectangle but outside the
        // clip.
        b.PushClip({100, 10, 20, 20});
        b.AddRect({90, 0, 100, 100}, Byte(0, 255, 255));
        b.PopClip();
    };
    UiPass::Add(ui);

    const Image image = Capture();
    // Taken out ahead of the ASSERTs, which leave the test at once when they fail and would skip
    // the removal.
    UiPass::Remove(ui);
    ASSERT_EQ(image.width, 360);
    ASSERT_EQ(image.height, 640);

    // The projected point has a third component, which is dropped because a probe needs just x and
    // y.
    const auto at = [&](glm::vec3 world) { return glm::vec2(camera.WorldToScreenPoint(world)); };
    EXPECT_TRUE(Near(image, {5, 635}, {32, 64, 192}));         // background, top-left
    EXPECT_TRUE(Near(image, at({-1, 1.5f, 6}), {255, 0, 0}));  // unlit box
    EXPECT_TRUE(Near(image, at({1, -1.5f, 6}), {0, 255, 0}));  // quad facing the camera
    // Red, for example: 255 * 128 / 255 + 32 * 127 / 255 is about 144. Green and blue come to 160
    // and 224 in the same way.
    EXPECT_TRUE(
        Near(image, at({-1, -1.5f, 4}), {144, 160, 224}, 3));  // half white over the background

    // The sphere faces the light at its middle and turns away towards its rim: its front is
    // drawn, not the inside of its back.
    const glm::vec2 middle = at({0, 0, 4});
    EXPECT_TRUE(Near(image, middle, {255, 255, 255}, 3));
    // 0.97 squared plus 0.243 squared is about 1, so the point lies on the sphere's surface, on
    // the side towards the camera but with its normal turned mostly sideways.
    const glm::vec2 nearRim = at({0.97f, 0, 5 - 0.243f});
    EXPECT_LT(Brightness(image, nearRim), Brightness(image, middle) / 2);
    // The ambient light alone would give a white surface 51 per channel, 153 in all, so a floor of
    // 120 leaves some room.
    EXPECT_GT(Brightness(image, nearRim), 3 * 40);  // ambient still reaches it

    EXPECT_TRUE(Near(image, {30, 20}, {255, 255, 0}, 0));  // UI rectangle
    EXPECT_TRUE(Near(image, {310, 610}, {255, 0, 0}, 0));  // texture's top-left texel at top-left
    EXPECT_TRUE(Near(image, {330, 610}, {0, 255, 0}, 0));
    EXPECT_TRUE(Near(image, {310, 590}, {0, 0, 255}, 0));
    EXPECT_TRUE(Near(image, {330, 590}, {255, 255, 255}, 0));
    EXPECT_TRUE(Near(image, {310, 510}, {255, 0, 255}, 0));  // covered half of the coverage texture
    EXPECT_TRUE(Near(image, {330, 510}, {32, 64, 192}, 0));  // clear half shows the background
    EXPECT_TRUE(Near(image, {110, 20}, {0, 255, 255}, 0));   // inside the clip
    EXPECT_TRUE(Near(image, {95, 20}, {32, 64, 192}, 0));    // cut away
}

// The two quads overlap on screen, so the result depends on which is blended first, yet both have
// to fit into one draw call.
TEST_F(Windowed, TranslucentNeighboursOfOneMeshShareADrawAndStillBlendFarToNear) {
    TR_REQUIRE_XVFB();
    Open({360, 640});
    Camera& camera = MakeCamera();
    // Made near first: the renderer must put the far one under it.
    Put(PrimitiveType::Quad, {0.5f, 0, 5}, {Byte(0, 0, 255, 128), Shading::Smooth, false})
        .GetTransform()
        .SetLocalScale(glm::vec3(2));
    Put(PrimitiveType::Quad, {0, 0, 6}, {Byte(255, 0, 0, 128), Shading::Smooth, false})
        .GetTransform()
        .SetLocalScale(glm::vec3(2));

    const Image image = Capture();
    // The quads differ in colour and place but share mesh and shading, so sorting them by depth
    // must not split them into two draws.
    EXPECT_EQ(shell->GetRenderer().LastFrame().drawCalls, 1);
    const auto at = [&](glm::vec3 world) { return glm::vec2(camera.WorldToScreenPoint(world)); };
    // The blue quad's left edge, x = -0.5 at z = 5, projects to -0.1, and this point to -0.8 / 6,
    // about -0.13, so it lies just outside the blue.
    EXPECT_TRUE(Near(image, at({-0.8f, 0, 6}), {144, 32, 96}, 3));  // red over the background
    // Blue over the red result: 144 * 127 / 255 is about 72, and blue is 128 + 96 * 127 / 255,
    // about 176. Blending in the order of creation would give about 136, 16, 111 instead.
    EXPECT_TRUE(Near(image, at({0.25f, 0, 5}), {72, 16, 176}, 3));  // blue over that
}

// Pixels that are neither the background nor the box: the blends along an edge that only
// multisampling makes.
int BlendedPixels(const Image& image, Rgba box) {
    const Rgba background = {32, 64, 192, 255};
    // Allows the same difference of 2 per channel as Near does by default, so slight rounding is
    // not counted as a blend.
    const auto near = [](Rgba a, Rgba b) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > 2) return false;
        return true;
    };
    int blended = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgba p = image.At(x, y);
            if (!near(p, background) && !near(p, box)) ++blended;
        }
    return blended;
}

struct SamplesCase {
    const char* name;
    int wanted;
};
// GoogleTest finds this by its name and prints the case by it instead of dumping the struct's
// bytes.
void PrintTo(const SamplesCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowedSamples : public Windowed, public testing::WithParamInterface<SamplesCase> {};

// Asks for a sample count and checks three things against each other: the count the backend
// reports, its explanation when that is lower, and whether the picture really has softened edges.
TEST_P(WindowedSamples, EdgesBlendAsManySamplesAsTheGpuOffersUpToTheWanted) {
    TR_REQUIRE_XVFB();
    Open({240, 240});
    MakeCamera().GetTransform().SetPosition({0, 0, -6});
    Put(PrimitiveType::Box, {0, 0, 0}, {Byte(255, 0, 0), Shading::Flat, false})
        .GetTransform()
        .SetEulerAngles({0, 0, 30});  // slanted edges step on every row
    shell->GetRenderer().SetAntiAliasing(GetParam().wanted);
    const Image image = Capture();

    const AntiAliasing used = shell->GetRenderer().Backend().AntiAliasingInUse();
    // With 64 wanted and a maximum of 8, for instance, 8 is expected.
    const int expected = std::min(GetParam().wanted, used.maxSamples);
    EXPECT_EQ(used.samples, expected);
    // The limit text must be empty exactly when the wish was met in full; otherwise it has to say
    // something.
    EXPECT_EQ(used.limit.empty(), expected == GetParam().wanted) << used.limit;
    const int blended = BlendedPixels(image, {255, 0, 0, 255});
    // With one sample a pixel is either box or background, so a single mixed pixel would already
    // be wrong.
    if (used.samples == 1)
        EXPECT_EQ(blended, 0);
    else
        EXPECT_GT(blended, 40);  // the box's edges are some 140 pixels long
}

// The case names become part of the test names, where GoogleTest accepts no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Wanted, WindowedSamples,
                         testing::Values(SamplesCase{"None", 1}, SamplesCase{"Four", 4},
                                         SamplesCase{"MoreThanAnyGpu", 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Windowed, AntiAliasingSwitchedOffAndOnKeepsThePicture) {
    TR_REQUIRE_XVFB();
    Open({240, 240});
    Camera& camera = MakeCamera();
    Put(PrimitiveType::Box, {0, 0, 6}, {Byte(255, 0, 0), Shading::Flat, false});
    QuadDrawer ui;
    ui.draw = [](UiBatch& b) { b.AddRect({10, 10, 40, 20}, Byte(255, 255, 0)); };
    UiPass::Add(ui);
    // The sequence covers both changes, from several samples to one and back, within the same
    // window. The probes lie well inside flat areas, where the sample count must make no
    // difference, so no tolerance is given.
    for (int samples : {4, 1, 4}) {
        shell->GetRenderer().SetAntiAliasing(samples);
        const Image image = Capture();
        EXPECT_TRUE(Near(image, glm::vec2(camera.WorldToScreenPoint({0, 0, 6})), {255, 0, 0}, 0))
            << samples;
        EXPECT_TRUE(Near(image, {30, 20}, {255, 255, 0}, 0)) << samples;  // the UI over it
        EXPECT_TRUE(Near(image, {200, 200}, {32, 64, 192}, 0)) << samples;
    }
    UiPass::Remove(ui);
}

// A back camera (layer 0: a near green box) and a front one (layer 1: a red box behind it).
struct CameraStackCase {
    const char* name;
    ClearFlags front;
    bool backDraws;  // false: the back camera's layer is empty
    Rgba overlap, greenOnly, background;
};
void PrintTo(const CameraStackCase& c, std::ostream* os) {
    *os << c.name;
}

// Near compares bytes, so these repeat colours set elsewhere: Blue is Background, and Orange is
// the front camera's own background in the test below.
const Rgba Green = {0, 255, 0, 255}, Red = {255, 0, 0, 255}, Blue = {32, 64, 192, 255},
           Orange = {200, 100, 0, 255};
// With Nothing, the back camera's depth stays and the nearer green hides the red. DepthOnly
// forgets that depth, so red covers green while the old colours remain around it. SolidColor wipes
// the colours too, leaving orange where red is not drawn. The last two rows check that a back
// camera with nothing to draw still clears, and that the front camera's clear still covers it.
const CameraStackCase CameraStacks[] = {
    {"NothingSharesTheDepth", ClearFlags::Nothing, true, Green, Green, Blue},
    {"DepthOnlyDrawsInFront", ClearFlags::DepthOnly, true, Red, Green, Blue},
    {"SolidColorStartsAfresh", ClearFlags::SolidColor, true, Red, Orange, Orange},
    {"AnEmptyBackCameraStillClears", ClearFlags::Nothing, false, Red, Blue, Blue},
    {"AnEmptyBackCameraUnderAnotherClear", ClearFlags::SolidColor, false, Red, Orange, Orange},
};

class WindowedCameraStack : public Windowed, public testing::WithParamInterface<CameraStackCase> {};

TEST_P(WindowedCameraStack, ClearFlagsStackAsTheySay) {
    TR_REQUIRE_XVFB();
    const CameraStackCase& c = GetParam();
    Open({240, 240});
    Camera& back = MakeCamera();
    // Bit n of the mask stands for layer n: 1 shows layer 0, 2 shows layer 1, and 0 shows nothing.
    back.cullingMask = c.backDraws ? 1u : 0u;
    Camera& front = MakeCamera();
    // The greater depth makes this camera draw after the back one, so its clear flags act on what
    // that one left.
    front.depth = 1;
    front.clearFlags = c.front;
    front.backgroundColor = Byte(200, 100, 0);
    front.cullingMask = 2u;
    Put(PrimitiveType::Box, {0, 0, 5}, {Byte(0, 255, 0), Shading::Flat, false})
        .GetTransform()
        .SetLocalScale(glm::vec3(2));
    MeshRenderer& red =
        Put(PrimitiveType::Box, {0.8f, 0, 7}, {Byte(255, 0, 0), Shading::Flat, false});
    red.GetTransform().SetLocalScale(glm::vec3(2));
    red.Owner().layer = 1;

    // The stacking must come out the same with and without multisampling.
    for (int samples : {1, 4}) {
        shell->GetRenderer().SetAntiAliasing(samples);
        const Image image = Capture();
        const auto at = [&](glm::vec3 world) { return glm::vec2(back.WorldToScreenPoint(world)); };
        // The green face spans x -1 to 1 at z = 4, the red one -0.2 to 1.8 at z = 6. Followed on
        // to z = 6, the first point is at x = 0.6, inside red; the second is at -1.05, outside it.
        // The third, brought forward to z = 4, is at about 1.07, just past the green.
        EXPECT_TRUE(Near(image, at({0.4f, 0, 4}), c.overlap, 0)) << samples;
        EXPECT_TRUE(Near(image, at({-0.7f, 0, 4}), c.greenOnly, 0)) << samples;
        EXPECT_TRUE(Near(image, at({1.6f, 0, 6}), Red, 0)) << samples;
        EXPECT_TRUE(Near(image, {5, 5}, c.background, 0)) << samples;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowedCameraStack, testing::ValuesIn(CameraStacks),
                         [](const auto& info) { return std::string(info.param.name); });

// A negative gpuMs stands for no measurement, so the figure has to be negative before timing is
// switched on, zero or more once a result has come in, and negative again after it is switched
// off.
TEST_F(Windowed, TheGpusTimeIsMeasuredOnlyWhileAskedFor) {
    TR_REQUIRE_XVFB();
    Open({120, 200});
    MakeCamera();
    RenderBackend& backend = shell->GetRenderer().Backend();
    if (!backend.MeasuresGpuTime()) GTEST_SKIP() << "the driver has no timer queries";
    const auto gpuMs = [&] { return shell->GetRenderer().LastFrame().gpuMs; };
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_LT(gpuMs(), 0.0);
    backend.SetGpuTiming(true);
    // Results arrive some frames after the work they time, so this waits for the first one, for 50
    // frames at most.
    for (int i = 0; i < 50 && gpuMs() < 0.0; ++i) Frame();  // read some frames later
    EXPECT_GE(gpuMs(), 0.0);
    backend.SetGpuTiming(false);
    // One frame is enough: a result still under way must not show up once timing is off.
    Frame();
    EXPECT_LT(gpuMs(), 0.0);
}

TEST_F(Windowed, LowerRenderingResolutionIsDrawnSmallAndScaledToFillTheWindow) {
    TR_REQUIRE_XVFB();
    Open({1080, 2340});
    ASSERT_EQ(Display::Current()->WindowSize(), glm::ivec2(1080, 2340))
        << "the X screen is too small";
    Camera& camera = MakeCamera();
    camera.GetTransform().SetPosition({0, 0, -10});
    Put(PrimitiveType::Box, {0, 0, 0}, {Byte(255, 0, 0), Shading::Flat, false});
    Put(PrimitiveType::Box, {0, 4, 0}, {Byte(0, 255, 0), Shading::Flat, false});

    Screen::SetResolution(590, 1280, true);
    const Image image = Capture();

    // The offscreen queries belong to this backend rather than to the general interface. The
    // pointer form of the cast yields null on a mismatch, which the next line turns into a test
    // failure.
    auto* backend = dynamic_cast<Gles3RenderBackend*>(&shell->GetRenderer().Backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->UsedOffscreenTarget());
    EXPECT_EQ(backend->OffscreenSize(), glm::ivec2(590, 1280));
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 2340);
    // The picture reaches every edge of the window (but the one column the aspects leave).
    for (glm::vec2 corner :
         {glm::vec2(1, 1), glm::vec2(1077, 1), glm::vec2(1, 2338), glm::vec2(1077, 2338)})
        EXPECT_TRUE(Near(image, corner, {32, 64, 192}, 1)) << corner.x << ", " << corner.y;
    // Camera positions in the 590 x 1280 target, scaled by the window's 1080 / 590.
    const float k = 2340.0f / 1280.0f;
    EXPECT_TRUE(Near(image, glm::vec2(camera.WorldToScreenPoint({0, 0, 0})) * k, {255, 0, 0}, 1));
    EXPECT_TRUE(Near(image, glm::vec2(camera.WorldToScreenPoint({0, 4, 0})) * k, {0, 255, 0}, 1));

    Display::Current()->ClearRenderingResolution();
    // The capture is there to draw a frame at the new setting; its picture is not needed.
    Capture();
    EXPECT_FALSE(
        backend->UsedOffscreenTarget());  // at window size it draws straight into the window
}

// The window becomes twice as wide while the rendering resolution stays at 360 x 640. The picture
// can then not grow, since its height already fills the window, and it sits between x = 180 and x
// = 540 with a bar of 180 columns on either side.
TEST_F(Windowed, ResizedWindowKeepsThePictureInItsAspect) {
    TR_REQUIRE_XVFB();
    Open({360, 640});
    MakeCamera();
    Screen::SetResolution(360, 640, true);
    shell->RequestWindowSize({720, 640});
    // The window system answers a resize later, so frames are run until the new size is seen.
    // After 100 rounds of at least 10 ms each the loop gives up, and the ASSERT reports it.
    for (int i = 0; i < 100 && Display::Current()->WindowSize() != glm::ivec2(720, 640); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(Display::Current()->WindowSize(), glm::ivec2(720, 640))
        << "the window was not resized";
    EXPECT_EQ(Screen::Width(), 360);  // the rendering resolution stays

    const Image image = Capture();
    ASSERT_EQ(image.width, 720);
    EXPECT_TRUE(Near(image, {360, 320}, {32, 64, 192}, 1));  // the picture, centred
    EXPECT_TRUE(Near(image, {100, 320}, {0, 0, 0}, 0));      // black bars beside it
    EXPECT_TRUE(Near(image, {620, 320}, {0, 0, 0}, 0));
}

// Goes through Run instead of Capture: the shell counts the frames itself, saves the picture and
// returns 0. Loading the PNG again checks the file, including its size and which way up it is
// read.
TEST_F(Windowed, RunWritesTheScreenshotAfterTheLastFrame) {
    TR_REQUIRE_XVFB();
    Open({240, 400});
    MakeCamera();
    Put(PrimitiveType::Sphere, {0, 0, 4}, {Byte(0, 255, 0), Shading::Smooth, false});
    TestSupport::TempFolder folder("tr-shot");
    const std::filesystem::path file = folder / "shot.png";
    ASSERT_EQ(shell->Run({.frames = 3, .screenshot = file}), 0);
    EXPECT_EQ(world.Clock().frameCount, 3u);
    const Image image = LoadPng(file);
    ASSERT_EQ(image.width, 240);
    ASSERT_EQ(image.height, 400);
    EXPECT_TRUE(Near(image, {120, 200}, {0, 255, 0}, 0));
    EXPECT_TRUE(Near(image, {2, 2}, {32, 64, 192}, 0));
}

// A picture that cannot be saved must turn the result into 1 and name the path in the log, so a
// script that calls the program notices. The log capture is set up first, so that it sees the
// message.
TEST_F(Windowed, UnwritableScreenshotFailsTheRun) {
    TR_REQUIRE_XVFB();
    Open({120, 200});
    TestSupport::LogCapture log;
    EXPECT_EQ(shell->Run({.frames = 1, .screenshot = "/nonexistent-folder/shot.png"}), 1);
    EXPECT_TRUE(log.Contains("/nonexistent-folder/shot.png"));
}

}  // namespace

// The first frame also draws the driver's warm-up: it must leave no pixel, no figure, no GPU
// copy and no drawing state behind, with anti-aliasing and without.
class WindowedWarmUp : public Windowed, public testing::WithParamInterface<SamplesCase> {};

// Nothing in the scene moves, so two frames in a row must match in pixels, draw calls and
// triangles. Whatever the first one does in addition would show up as a difference, or as an extra
// mesh or texture in the backend's counts.
TEST_P(WindowedWarmUp, TheFirstFrameLooksAndCountsAsTheNext) {
    TR_REQUIRE_XVFB();
    Open({240, 240});
    shell->GetRenderer().SetAntiAliasing(GetParam().wanted);
    MakeCamera();
    Make("Light").AddComponent<Light>();
    Put(PrimitiveType::Sphere, {-1, 0, 6}, {Byte(255, 128, 0), Shading::Flat, true});
    Put(PrimitiveType::Box, {1, 0, 6}, {Byte(0, 255, 0), Shading::Smooth, false});
    Put(PrimitiveType::Quad, {0, 0, 4}, {Byte(255, 255, 255, 128), Shading::Smooth, false});
    Texture coverage(2, 1, TextureFormat::Alpha8);
    coverage.Pixels()[0] = 255;
    coverage.MarkChanged();
    QuadDrawer ui;
    ui.draw = [&](UiBatch& b) {
        b.AddRect({10, 10, 40, 20}, Byte(255, 255, 0, 160));
        b.AddRect({60, 10, 40, 20}, Byte(255, 0, 255), &coverage);
    };
    UiPass::Add(ui);
    // The reference form of the cast throws on another backend, which ends the test as failed.
    auto& backend = dynamic_cast<Gles3RenderBackend&>(shell->GetRenderer().Backend());

    const Image first = Capture();
    // Held as a copy, because LastFrame will describe the second frame after the next Capture.
    const Renderer::FrameStats firstStats = shell->GetRenderer().LastFrame();
    EXPECT_EQ(backend.MeshCount(), 3u);     // the sphere, the box and the quad
    EXPECT_EQ(backend.TextureCount(), 2u);  // the coverage and the backend's white
    const Image second = Capture();
    UiPass::Remove(ui);

    EXPECT_EQ(first.pixels, second.pixels);
    EXPECT_EQ(firstStats.drawCalls, shell->GetRenderer().LastFrame().drawCalls);
    EXPECT_EQ(firstStats.triangles, shell->GetRenderer().LastFrame().triangles);
}

INSTANTIATE_TEST_SUITE_P(Samples, WindowedWarmUp,
                         testing::Values(SamplesCase{"None", 1}, SamplesCase{"Four", 4}),
                         [](const auto& info) { return std::string(info.param.name); });
