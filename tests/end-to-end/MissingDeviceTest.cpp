// The windowed game on a machine that lacks a display or a sound card: it says what is
// missing in one line of its own and either stops (no display) or plays on (no sound).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XvfbServer.h"

namespace {

using TestSupport::RunGame;

class MissingDeviceTest : public testing::Test {
protected:
    std::string Prefs() const { return "--prefs " + (_folder.path / "prefs.json").string(); }
    TestSupport::TempFolder _folder{"missing-device"};
};

struct NoDisplayCase {
    const char* name;
    const char* environment;  // for env(1): what the machine's display settings are
    const char* named;        // what the message must name
};
void PrintTo(const NoDisplayCase& c, std::ostream* os) {
    *os << c.name;
}

const NoDisplayCase NoDisplayCases[] = {
    {"NoneSet", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "DISPLAY is not set"},
    {"X11Unreachable", "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:64999",
     "\":64999\" (DISPLAY)"},
};

class NoDisplayTest : public MissingDeviceTest,
                      public testing::WithParamInterface<NoDisplayCase> {};

// Without a display SDL would quietly draw off screen, and the player would see nothing.
TEST_P(NoDisplayTest, AWindowExitsOneNamingTheDisplayAndTheWayOut) {
    const auto r = RunGame("--frames 30 " + Prefs(), GetParam().environment);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(GetParam().named), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("xvfb-run"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(_folder.path / "prefs.json"));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDisplayTest, testing::ValuesIn(NoDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A screenshot needs no display to look at: it is drawn off screen.
TEST_F(MissingDeviceTest, AScreenshotIsStillTakenOffScreen) {
    const auto shot = _folder.path / "shot.png";
    const auto r = RunGame("--frames 3 --screenshot " + shot.string() + " " + Prefs(),
                           "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// The tests' own environment offers OpenAL no driver: the game meets no sound card.
TEST_F(MissingDeviceTest, AWindowWithoutASoundDeviceSaysSoInOneLineAndPlays) {
    TR_REQUIRE_XVFB();
    const auto r = RunGame("--frames 30 " + Prefs());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "no sound device: the game plays silently\n");
}

}  // namespace
