// The gallery in a real window under a private Xvfb: pictures at rest, in the middle of a
// swipe (the pointer still down) and after it, probed where the layout puts things.
// TR_KEEP_SCREENSHOTS=DIR keeps the three pictures there for a look.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/EngineTypes.h"
#include "engine/backends/ImageFile.h"
#include "engine/backends/Shell.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "src/GameTypes.h"
#include "support/WorldFixture.h"
#include "support/XvfbServer.h"

using namespace Engine;

namespace {

using Rgb = std::array<int, 3>;

Rgb Hex(unsigned rgb) {
    return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
}
Rgb Mix(Rgb over, Rgb under, float alpha) {
    Rgb out;
    for (int i = 0; i < 3; ++i)
        out[i] = int(std::lround(float(over[i]) * alpha + float(under[i]) * (1.0f - alpha)));
    return out;
}

// x, y from the picture's top-left corner, as the scene's layout is written.
testing::AssertionResult Near(const Image& image, int x, int y, Rgb want, int tolerance = 4) {
    const auto got = image.At(x, y);
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(got[c]) - want[c]) > tolerance)
            return testing::AssertionFailure()
                   << "pixel " << x << ", " << y << " is (" << int(got[0]) << ", " << int(got[1])
                   << ", " << int(got[2]) << "), expected (" << want[0] << ", " << want[1] << ", "
                   << want[2] << ")";
    return testing::AssertionSuccess();
}

const Rgb Background = Hex(0x161C2A), Cream = Hex(0xF4EFE6), Blue = Hex(0x1E88E5),
          Purple = Hex(0x8E24AA), Button = Hex(0x2D6CDF), Dot = Hex(0xFFD54F);

class GalleryWindow : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        TR_REQUIRE_XVFB();
        RegisterEngineTypes();
        Game::RegisterGameTypes();
        shell = Shell::Create({.headless = false, .size = {720, 1280}, .title = "gallery"}, loop);
        loop.AddSystem(ui);
        Content::SetRoot(TR_CONTENT_DIR);
        SceneLoader::Load(world, Content::PathOf("scenes/gallery.json"));
    }
    void TearDown() override {
        if (!shell) return;
        loop.RemoveSystem(ui);
        shell.reset();
    }
    Image Capture(const char* name) {
        shell->GetRenderer().RequestCapture();
        Frame();
        Image image = shell->GetRenderer().TakeCapture().value_or(Image{});
        if (const char* keep = std::getenv("TR_KEEP_SCREENSHOTS"))
            SavePng(image, std::filesystem::path(keep) / (std::string("gallery_") + name + ".png"));
        return image;
    }
    void Queue(PointerEvent::Kind kind, float x, float yFromTop) {
        Input::Queue({kind, {x, 1280.0f - yFromTop}});
        Frame();
    }

    UiSystem ui;
    std::unique_ptr<Shell> shell;
};

TEST_F(GalleryWindow, ShowsTheCardsAtRestInTheMiddleOfASwipeAndAfterIt) {
    Frames(10);
    const Image rest = Capture("rest");
    ASSERT_EQ(rest.width, 720);
    ASSERT_EQ(rest.height, 1280);
    EXPECT_TRUE(Near(rest, 420, 660, Cream));      // the first card, centred
    EXPECT_TRUE(Near(rest, 200, 380, Blue));       // its picture
    EXPECT_TRUE(Near(rest, 60, 660, Background));  // nothing left of it
    // The next card faded: its picture over its body, both at 0.55, over the background.
    EXPECT_TRUE(Near(rest, 690, 400, Mix(Purple, Mix(Cream, Background, 0.55f), 0.55f), 6));
    EXPECT_TRUE(Near(rest, 110, 815, Background));  // no previous arrow on the first
    EXPECT_TRUE(Near(rest, 585, 815, Button));      // the next arrow
    EXPECT_TRUE(Near(rest, 280, 830, Dot));         // the first dot is on

    Queue(PointerEvent::Kind::Press, 500, 480);
    for (int i = 1; i <= 4; ++i) Queue(PointerEvent::Kind::Move, 500.0f - 50.0f * i, 480);
    const Image swiping = Capture("swiping");
    // The first card follows the pointer (150 to the left) and the second comes in.
    EXPECT_FALSE(Near(swiping, 60, 660, Background, 30));
    EXPECT_FALSE(Near(swiping, 200, 380, Blue, 30));
    EXPECT_TRUE(Near(swiping, 280, 830, Dot));  // nothing chosen while held

    Queue(PointerEvent::Kind::Release, 300, 480);
    Frames(60);
    const Image after = Capture("after");
    EXPECT_TRUE(Near(after, 200, 380, Purple));  // the second card, centred
    EXPECT_TRUE(Near(after, 420, 660, Cream));
    EXPECT_TRUE(Near(after, 320, 830, Dot));     // the second dot
    EXPECT_TRUE(Near(after, 135, 815, Button));  // the previous arrow is back
}

}  // namespace
