// The screen: rendering resolution over the window, the picture fitted into the window, and
// window positions mapped back to screen pixels.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/Screen.h"
#include "support/WorldFixture.h"

namespace Engine {
// Declared in the namespace of PixelRect so that GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
}  // namespace Engine

namespace {

using Engine::Display;
using Engine::PixelRect;
using Engine::Screen;

struct FitCase {
    glm::ivec2 picture, window;
    PixelRect expected;
    friend void PrintTo(const FitCase& c, std::ostream* os) {
        *os << c.picture.x << "x" << c.picture.y << " into " << c.window.x << "x" << c.window.y;
    }
};

// Shares its name with the function under test, so the test body has to call that one as
// Engine::FitKeepingAspect.
class FitKeepingAspect : public testing::TestWithParam<FitCase> {};

TEST_P(FitKeepingAspect, ScalesAsLargeAsFitsAndCentres) {
    const FitCase c = GetParam();
    EXPECT_EQ(Engine::FitKeepingAspect(c.picture, c.window), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitKeepingAspect,
    testing::Values(FitCase{{720, 1280}, {720, 1280}, {0, 0, 720, 1280}},     // same size
                    FitCase{{590, 1280}, {1080, 2340}, {0, 0, 1079, 2340}},   // fills but a pixel
                    FitCase{{720, 1280}, {1000, 1000}, {218, 0, 563, 1000}},  // bars left and right
                    FitCase{{1280, 720}, {720, 1280}, {0, 437, 720, 405}},  // bars above and below
                    FitCase{{360, 640}, {720, 1280}, {0, 0, 720, 1280}},    // scaled up
                    FitCase{{0, 0}, {100, 100}, {0, 0, 100, 100}}));        // degenerate picture

TEST(Screen, RenderingResolutionReplacesTheWindowSizeUntilCleared) {
    // Until a rendering resolution is set, Screen reports the size of the window.
    Display display({1080, 2340}, 60);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2340);

    Screen::SetResolution(590, 1280, true);
    EXPECT_EQ(Screen::Width(), 590);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_EQ(Screen::CurrentResolution().width, 1080);  // the window keeps its size
    EXPECT_EQ(Screen::CurrentResolution().height, 2340);
    // The height limits the scale: 2340/1280 = 1.828, and 590 times that is 1078.6, so 1079. The
    // one pixel left over halves to an offset of 0.
    EXPECT_EQ(display.PictureRect(), (PixelRect{0, 0, 1079, 2340}));

    display.SetWindowSize({720, 1560});  // resized: the target stays, the picture follows
    EXPECT_EQ(Screen::Width(), 590);
    // 1560/1280 = 1.21875, and 590 times that is 719.06, so 719.
    EXPECT_EQ(display.PictureRect(), (PixelRect{0, 0, 719, 1560}));

    // Falls back to the window as it is now, 720x1560, not to the size the display was created
    // with.
    display.ClearRenderingResolution();
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1560);
}

TEST(Screen, RefusesSizesThatAreNoPicture) {
    Display display;
    // One zero and one negative side, each paired with a valid one, so both width and height have
    // to be checked.
    for (glm::ivec2 bad : {glm::ivec2(0, 1280), glm::ivec2(720, -1)})
        EXPECT_THROW(Screen::SetResolution(bad.x, bad.y, true), std::invalid_argument);
    EXPECT_EQ(Screen::Width(), 720);  // unchanged
}

TEST(Screen, WithoutDisplayHasDefaultSizeAndDropsRequests) {
    // Captures the log before the request, because the dropped request is reported there and not
    // by an exception.
    TestSupport::LogCapture log;
    Screen::SetResolution(100, 200, true);
    EXPECT_EQ(Screen::Width(), Display::DefaultSize.x);
    EXPECT_EQ(Screen::Height(), Display::DefaultSize.y);
    EXPECT_TRUE(log.Contains("no display"));
}

TEST(Screen, OneDisplayAtATime) {
    Display display;
    // The throw comes from the constructor, so `second` never exists and the first display must
    // still be the current one.
    EXPECT_THROW(Display second, std::logic_error);
    EXPECT_EQ(Display::Current(), &display);
}

// Pixels and points are separate because on a high-density window one point covers several pixels.
struct MapCase {
    const char* name;
    glm::ivec2 windowPixels, windowPoints;
    std::optional<glm::ivec2> rendering;
    glm::vec2 point;     // window points, top-left origin
    glm::vec2 expected;  // screen pixels, bottom-left origin
    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
};

class WindowToScreen : public testing::TestWithParam<MapCase> {};

TEST_P(WindowToScreen, MapsIntoThePicture) {
    const MapCase c = GetParam();
    Display display(c.windowPixels);
    // Without a rendering size the picture has the size of the window in pixels.
    if (c.rendering) display.SetRenderingResolution(*c.rendering, true);
    const glm::vec2 got = display.WindowToScreen(c.point, c.windowPoints);
    EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.name;
}

// The path is points to window pixels, then to a place in the picture, then to screen pixels with
// y flipped. High density: (360, 320) doubles to (720, 640), and 2560 - 640 = 1920. Left bar: the
// picture starts at x 218 and is 563 wide, so (100 - 218) / 563 * 720 = -150.906; points on a bar
// are not clamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowToScreen,
    testing::Values(
        MapCase{"top-left corner", {720, 1280}, {720, 1280}, std::nullopt, {0, 0}, {0, 1280}},
        MapCase{"bottom-right", {720, 1280}, {720, 1280}, std::nullopt, {720, 1280}, {720, 0}},
        MapCase{"high density", {1440, 2560}, {720, 1280}, std::nullopt, {360, 320}, {720, 1920}},
        MapCase{"scaled target",
                {1080, 2340},
                {1080, 2340},
                glm::ivec2(590, 1280),
                {539.5f, 1170},
                {295, 640}},
        MapCase{"left bar",
                {1000, 1000},
                {1000, 1000},
                glm::ivec2(720, 1280),
                {100, 500},
                {-150.906f, 640}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in test names, so "top-left
        // corner" becomes "top_left_corner".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
