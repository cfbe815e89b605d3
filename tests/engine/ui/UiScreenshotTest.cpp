// The UI sample scene in the real game, in a window under Xvfb: the screenshot is probed on a
// few widgets, and the title's ink is compared with where its layout puts the text.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backends/ImageFile.h"
#include "engine/core/Color.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "support/TempFolder.h"

using namespace Engine;

namespace {

using Rgb = std::array<int, 3>;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

Rgb Hex(const char* text) {
    const Color c = *ParseTagColor(text);
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

Rgb Mix(Rgb over, Rgb under, float alpha) {
    Rgb out;
    for (int i = 0; i < 3; ++i)
        out[i] = int(std::lround(over[i] * alpha + under[i] * (1.0f - alpha)));
    return out;
}

// x, y from the picture's top-left corner, as the scene's layout is written.
testing::AssertionResult Near(const Image& image, int x, int y, Rgb want, int tolerance = 3) {
    const auto got = image.At(x, y);
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > tolerance)
            return testing::AssertionFailure()
                   << "pixel " << x << ", " << y << " is (" << int(got[0]) << ", " << int(got[1])
                   << ", " << int(got[2]) << "), expected (" << want[0] << ", " << want[1] << ", "
                   << want[2] << ")";
    return testing::AssertionSuccess();
}

// One screenshot of the sample scene for the suite: starting the game takes a while.
class UiScreenshotTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(TR_GAME_BINARY)) {
            _skip = std::string("the game binary ") + TR_GAME_BINARY +
                    " is not built: screenshot test skipped";
            return;
        }
        if (!OnPath("xvfb-run")) {
            _skip =
                "xvfb-run is not installed (tools/bootstrap installs xvfb): screenshot test "
                "skipped";
            return;
        }
        TestSupport::TempFolder folder("ui-shot");
        const auto& dir = folder.path;
        const auto png = dir / "ui.png";
        _command = "xvfb-run -a -s '-screen 0 1280x2560x24' env SDL_VIDEODRIVER=x11 " +
                   std::string(TR_GAME_COMMAND) +
                   " --size 720x1280 --frames 5 --scene scenes/ui_sample.json" + " --content " +
                   TR_CONTENT_DIR + " --prefs " + (dir / "prefs.json").string() + " --screenshot " +
                   png.string() + " > " + (dir / "log.txt").string() + " 2>&1";
        _status = std::system(_command.c_str());
        if (std::filesystem::exists(png)) {
            _shot = LoadPng(png);
            // TR_KEEP_SCREENSHOT=file keeps the picture for a look.
            if (const char* keep = std::getenv("TR_KEEP_SCREENSHOT"))
                std::filesystem::copy_file(png, keep,
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }
    void SetUp() override {
        if (!_skip.empty()) GTEST_SKIP() << _skip;
        ASSERT_TRUE(WIFEXITED(_status) && WEXITSTATUS(_status) == 0) << _command;
        ASSERT_EQ(_shot.width, 720);
        ASSERT_EQ(_shot.height, 1280);
    }

    static inline std::string _skip;
    static inline std::string _command;
    static inline int _status = -1;
    static inline Image _shot;
};

TEST_F(UiScreenshotTest, TheSampleSceneShowsEveryWidget) {
    const Image& shot = _shot;
    const Rgb background = Hex("#1E2230");

    // Solid images, with and without rounded corners; a corner stays background.
    EXPECT_TRUE(Near(shot, 360, 40, Hex("#2D6CDF")));   // header
    EXPECT_TRUE(Near(shot, 22, 22, background));        // outside its rounded corner
    EXPECT_TRUE(Near(shot, 250, 444, Hex("#FF7043")));  // circle
    EXPECT_TRUE(Near(shot, 205, 399, background));      // a corner of the circle's square
    EXPECT_TRUE(Near(shot, 590, 444, Hex("#AB47BC")));  // square
    EXPECT_TRUE(Near(shot, 345, 444, Hex("#66BB6A")));  // pill

    // The textured image shows the PNG pixel for pixel; the half-transparent veil over its
    // middle band mixes white into it.
    const Image badge =
        LoadPng(std::filesystem::path(TR_CONTENT_DIR) / "textures/ui_sample_badge.png");
    for (const glm::ivec2 t : {glm::ivec2(20, 20), glm::ivec2(64, 30), glm::ivec2(100, 110)}) {
        const auto p = badge.At(t.x, t.y);
        EXPECT_TRUE(Near(shot, 40 + t.x, 380 + t.y, {p[0], p[1], p[2]}))
            << "texel " << t.x << ", " << t.y;
    }
    const auto under = badge.At(10, 64);
    EXPECT_TRUE(Near(shot, 50, 444, Mix({255, 255, 255}, {under[0], under[1], under[2]}, 0.5f)));

    // Buttons: the clickable one in its colour, the other in its disabled tint (half opacity).
    EXPECT_TRUE(Near(shot, 60, 575, Hex("#43A047")));
    const Rgb green = Hex("#43A047");
    const Rgb dimmed{int(green[0] * 0.78f), int(green[1] * 0.78f), int(green[2] * 0.78f)};
    EXPECT_TRUE(Near(shot, 400, 575, Mix(dimmed, background, 0.5f), 4));

    // Toggles: Music is on (its check mark shows), Sound is off.
    EXPECT_TRUE(Near(shot, 72, 725, Hex("#1E88E5")));
    EXPECT_TRUE(Near(shot, 412, 725, Hex("#ECEFF1")));

    // The scroll strip: its first tile, and the fourth tile cut at the viewport's edge.
    EXPECT_TRUE(Near(shot, 80, 880, Hex("#EF5350")));
    EXPECT_TRUE(Near(shot, 670, 880, Hex("#66BB6A")));
    EXPECT_TRUE(Near(shot, 690, 880, background));

    // The red word of the rich-text line is drawn in red.
    int red = 0;
    for (int y = 165; y < 205; ++y)
        for (int x = 200; x < 300; ++x) {
            const auto p = shot.At(x, y);
            red += p[0] > 200 && p[1] < 60 && p[2] < 60;
        }
    EXPECT_GT(red, 40) << "red pixels in the rich-text line";
}

// The title's letters are where the layout says: its ink spans the laid-out width, centred
// in the header, and rises about a capital's height.
TEST_F(UiScreenshotTest, TheTitleIsDrawnAsItsLayoutSays) {
    const Image& shot = _shot;

    // The same label, laid out without a window.
    World world;
    SceneObject& title = world.CreateObject("Title");
    title.AddComponent<UiRect>().SetSizeDelta({680, 120});
    auto& label = title.AddComponent<TextLabel>();
    label.SetText("UI toolkit <color=#FFD54F>sample</color>");
    label.SetFontSize(52);
    label.SetFontStyle(FontStyle::Bold);
    label.SetAlignment(TextAnchor::MiddleCenter);
    const float width = label.PreferredSize().x;

    // Ink: pixels of the header, clear of its rounded corners, that are far from its blue.
    const Rgb blue = Hex("#2D6CDF");
    int left = 720, right = -1, top = 1280, bottom = -1;
    for (int y = 22; y < 138; ++y)
        for (int x = 50; x < 670; ++x) {
            const auto p = shot.At(x, y);
            if (std::abs(p[0] - blue[0]) + std::abs(p[1] - blue[1]) + std::abs(p[2] - blue[2]) <
                120)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, left) << "no ink in the title";
    EXPECT_NEAR(right - left + 1, width, 8.0f);
    EXPECT_NEAR((left + right) / 2.0f, 360.0f, 5.0f);
    EXPECT_NEAR(bottom - top, 52 * 0.95f,
                10.0f);  // "k", "l" and "p" reach from ascender to descender
    EXPECT_NEAR((top + bottom) / 2.0f, 80.0f, 8.0f);
}

}  // namespace
