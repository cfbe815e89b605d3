// The race in a real window under a private Xvfb, drawn by the GLES 3 renderer: the moments a
// player meets (countdown, running race, the board in front of the camera, the clear banner,
// the CPU runners at their boards, the goal banner, the result screen, the payout) show what
// they should where the layout puts it, and the HUD hides nothing that races. With
// TR_SHOTS_DIR set, each moment is also written there as a PNG for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "end-to-end/RaceDriver.h"
#include "engine/backends/ImageFile.h"
#include "engine/backends/Shell.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"
#include "src/game/GameData.h"
#include "support/RaceFixture.h"
#include "support/XvfbServer.h"

using namespace Engine;
using Game::GameData;
using TestSupport::RaceDriver;

namespace {

using Rgb = std::array<int, 3>;

class RaceScreenshots : public TestSupport::RaceFixture {
protected:
    RaceScreenshots() : RaceFixture(false) {}

    void Open() {
        shell = Shell::Create({.headless = false, .size = {720, 1280}, .title = "race"}, loop);
        LoadContent("scenes/main.json");
    }
    // The next frame as shown, kept under `name` when TR_SHOTS_DIR is set.
    Image Shot(const char* name) {
        shell->GetRenderer().RequestCapture();
        driver.Step();
        std::optional<Image> image = shell->GetRenderer().TakeCapture();
        EXPECT_TRUE(image.has_value()) << name;
        if (!image) return {};
        if (const char* dir = std::getenv("TR_SHOTS_DIR"))
            SavePng(*image, std::filesystem::path(dir) / (std::string(name) + ".png"));
        return *image;
    }
    // The colour shown at the centre of a screen-space UI element, shifted by `offset` UI
    // units of its own rectangle's size (-0.5..0.5 of its width and height).
    static Rgb UiPixel(const Image& image, const std::string& path, glm::vec2 offset = {0, 0}) {
        SceneObject& o = RaceDriver::At(path);
        const auto corners = o.GetComponent<UiRect>()->WorldCorners();
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const glm::vec3 size = corners[2] - corners[0];
        return Pixel(image, {centre.x + offset.x * size.x, centre.y + offset.y * size.y});
    }
    static Rgb Pixel(const Image& image, glm::vec2 screen) {
        const int x = static_cast<int>(screen.x);
        const int row = image.height - 1 - static_cast<int>(screen.y);
        if (x < 0 || row < 0 || x >= image.width || row >= image.height) return {-1, -1, -1};
        const auto p = image.At(x, row);
        return {p[0], p[1], p[2]};
    }
    static ::testing::AssertionResult Near(Rgb got, Rgb expected, int tolerance = 6) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - expected[c]) > tolerance)
                return ::testing::AssertionFailure()
                       << "(" << got[0] << ", " << got[1] << ", " << got[2] << ") is not ("
                       << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
        return ::testing::AssertionSuccess();
    }

    // A UI element's rectangle on the screen, as (min, max) corners.
    static std::pair<glm::vec2, glm::vec2> ScreenRect(const std::string& path) {
        const auto c = RaceDriver::At(path).GetComponent<UiRect>()->WorldCorners();
        return {{c[0].x, c[0].y}, {c[2].x, c[2].y}};
    }
    // The HUD hides nothing that races: no runner stands under the gauge, every name tag is
    // whole on the screen, and the five pins stand apart even when runners are level.
    static void CheckHud(const char* moment) {
        SCOPED_TRACE(moment);
        const auto [gaugeMin, gaugeMax] = ScreenRect("Canvas/Gauge/Back");
        const Camera& camera = RaceDriver::PlayerCamera();
        for (int no = 0; no < RaceDriver::RunnerCount; ++no) {
            const glm::vec3 p = camera.WorldToScreenPoint(RaceDriver::Position(no));
            if (p.z <= 0 || p.x < 0 || p.x > Screen::Width() || p.y < 0) continue;  // not seen
            EXPECT_FALSE(p.x > gaugeMin.x && p.x < gaugeMax.x && p.y > gaugeMin.y &&
                         p.y < gaugeMax.y + 40)
                << "runner " << no << " under the gauge at " << p.x << ", " << p.y;
            const std::string tag = "Names/Name" + std::to_string(no) + "/Back";
            if (!RaceDriver::At(tag).ActiveInHierarchy()) continue;
            for (const glm::vec3& corner :
                 RaceDriver::At(tag).GetComponent<UiRect>()->WorldCorners()) {
                const glm::vec3 s = camera.WorldToScreenPoint(corner);
                EXPECT_GE(s.x, 0.0f) << tag;
                EXPECT_LE(s.x, static_cast<float>(Screen::Width())) << tag;
            }
        }
        const char* pins[] = {"Pin01/Ring", "Pin02/Ring", "Pin03", "Pin04/Ring", "Pin05/Ring"};
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b) {
                const auto [aMin, aMax] = ScreenRect(std::string("Canvas/Gauge/") + pins[a]);
                const auto [bMin, bMax] = ScreenRect(std::string("Canvas/Gauge/") + pins[b]);
                const float apart = glm::length((aMin + aMax - bMin - bMax) * 0.5f);
                EXPECT_GT(apart, (aMax.x - aMin.x + bMax.x - bMin.x) * 0.25f)
                    << pins[a] << " hides " << pins[b];
            }
    }

    RaceDriver driver{[this] { Frame(); }};
};

TEST_F(RaceScreenshots, EveryMomentOfARaceShowsWhatItShould) {
    // Software GL under an emulated processor takes minutes for this race; the native run of
    // the same build covers it, and the cross-processor screenshots are compared elsewhere.
    if (TR_EMULATED) GTEST_SKIP() << "a whole windowed race is too slow under emulation";
    TR_REQUIRE_XVFB();
    Open();
    EXPECT_TRUE(Near(UiPixel(Shot("0-launch"), "Canvas/Fade"), {0, 0, 0}, 0)) << "black at launch";
    ASSERT_TRUE(driver.RunUntil([] { return GameData::GameState == GameData::StateRaceLive; }, 5));

    ASSERT_TRUE(
        driver.RunUntil([] { return RaceDriver::At("Canvas/StartCount/Two").ActiveSelf(); }, 2));
    driver.RunFor(0.4);
    const Image countdown = Shot("1-countdown");
    EXPECT_TRUE(
        Near(UiPixel(countdown, "Canvas/StartCount/Two/Text", {0, 0.02f}), {255, 255, 255}, 30))
        << "a big white 2";
    EXPECT_TRUE(
        Near(UiPixel(countdown, "Canvas/Money/Coin/Face", {0.3f, 0.3f}), {0xFF, 0xD5, 0x4F}))
        << "the coin of the money display";
    CheckHud("countdown");

    ASSERT_TRUE(
        driver.RunUntil([] { return GameData::GameSubState == GameData::SubStateRacing; }, 4));
    driver.RunFor(1.5);
    const Image running = Shot("2-running");
    EXPECT_GT(RaceDriver::At("Canvas/Gauge/Pin03").GetComponent<UiRect>()->AnchoredPosition().x,
              -220.0f);
    EXPECT_TRUE(Near(UiPixel(running, "Canvas/Gauge/Pin03/Dot"), {0xFF, 0xB3, 0x00})) << "your pin";
    CheckHud("running");

    ASSERT_TRUE(driver.RunUntil([] { return RaceDriver::Puzzle().IsEnabled(); }, 10));
    const Image board = Shot("3-board");
    const glm::vec3 panel = RaceDriver::PlayerCamera().WorldToScreenPoint(
        RaceDriver::At("TangleBoard/Face/Panel").GetTransform().Position());
    EXPECT_NEAR(panel.x, Screen::Width() / 2.0f, 2.0f) << "in the middle of the screen";
    const Rgb face = Pixel(board, {panel.x + 60, panel.y});
    EXPECT_GT(face[0] + face[1] + face[2], 3 * 170) << "the light board face, not the track";

    ASSERT_TRUE(driver.SolveBoard());
    driver.RunFor(0.5);
    EXPECT_TRUE(
        Near(UiPixel(Shot("4-clear"), "Canvas/Clear/Fill", {-0.42f, 0}), {0xFF, 0x70, 0x43}))
        << "the orange EXCELLENT! banner";
    const auto [clearMin, clearMax] = ScreenRect("Canvas/Clear");
    EXPECT_GE(clearMin.x, 0.0f) << "the banner inside the screen";
    EXPECT_LE(clearMax.x, static_cast<float>(Screen::Width()));

    // The CPU runners wait at their boards beside the player's, which has slid away.
    ASSERT_TRUE(driver.RunUntil([] { return !RaceDriver::Board().ActiveSelf(); }, 4));
    Shot("4b-cpu-board");
    CheckHud("CPU runners at their boards");

    for (int b = 1; b < 5; ++b) {
        if (b > 1) {
            ASSERT_TRUE(driver.RunUntil([] { return !RaceDriver::Board().ActiveSelf(); }, 4));
        }
        ASSERT_TRUE(driver.RunUntil(
            [] { return RaceDriver::Puzzle().IsEnabled() && RaceDriver::Board().ActiveSelf(); },
            30));
        ASSERT_TRUE(driver.SolveBoard());
    }
    ASSERT_TRUE(driver.RunUntil([] { return RaceDriver::At("Canvas/Goal").ActiveSelf(); }, 30));
    driver.RunFor(0.4);
    EXPECT_TRUE(Near(UiPixel(Shot("5-goal"), "Canvas/Goal/Fill", {-0.42f, 0}), {0x43, 0xA0, 0x47}))
        << "the green GOAL! banner";
    CheckHud("goal");

    ASSERT_TRUE(
        driver.RunUntil([] { return GameData::GameSubState == GameData::SubStatePlayerGoal; }, 5));
    driver.RunFor(2.0);
    const Image result = Shot("6-result");
    EXPECT_NEAR(RaceDriver::At("Canvas/Gauge/Pin03").GetComponent<UiRect>()->AnchoredPosition().x,
                RaceDriver::At("Canvas/Gauge/Flag").GetComponent<UiRect>()->AnchoredPosition().x,
                3.0f)
        << "your pin, stopped at the goal, at the gauge's flag";
    EXPECT_TRUE(
        Near(UiPixel(result, "Canvas/Result/Panel/Button/Face", {-0.4f, 0}), {0x43, 0xA0, 0x47}))
        << "the big button";
    EXPECT_TRUE(Near(UiPixel(result, "Canvas/Result/Panel/Rows/Row1/Bases/Base2", {0.3f, 0}),
                     {0xFF, 0xB3, 0x00}))
        << "your row first, in your colour";

    // The payout: coins fly from the reward into the money display, over the fade.
    driver.ConfirmResult();
    driver.RunFor(0.6);
    Shot("7-payout");
}

}  // namespace
