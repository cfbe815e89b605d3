// --watch: an edited scene or template replaces the running scene within the poll, keeping
// the balance; a broken file keeps the running scene and shows the loader's message until a
// change loads again. Headless for the scene's state, in a window for what is drawn.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "engine/backends/Shell.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextLabel.h"
#include "src/game/MoneyController.h"
#include "src/tools/SceneWatcher.h"
#include "support/RaceFixture.h"
#include "support/TempFolder.h"
#include "support/XvfbServer.h"

namespace {

// A content folder of its own: scenes/watched.json with a camera, a balance and a template
// instance, templates/box.json; saved as an editor would.
class WatchedContent {
public:
    WatchedContent() {
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "templates");
        Engine::Content::SetRoot(folder.path);
        WriteScene("#336699");
        WriteTemplate("#D8433A");
    }
    std::filesystem::path Scene() const { return folder / "scenes/watched.json"; }
    std::filesystem::path Template() const { return folder / "templates/box.json"; }

    void WriteScene(const std::string& background) {
        Save(Scene(), R"({"objects": [
            {"name": "Main Camera", "position": [0, 0, -10],
             "components": [{"type": "Engine.Camera", "backgroundColor": ")" +
                          background + R"("}]},
            {"name": "Bank", "components": [{"type": "Game.MoneyController"}]},
            {"template": "box", "name": "Box"}]})");
    }
    void WriteTemplate(const std::string& color) {
        Save(Template(), R"({"name": "Box", "position": [0, 0, 20], "components": [
            {"type": "Engine.MeshRenderer", "material": {"color": ")" +
                             color + R"("}}]})");
    }
    // Each save is later than the last, as a person's are (a file's time has a coarse grain).
    void Save(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        _saved += std::chrono::seconds(1);
        std::filesystem::last_write_time(file, _saved);
    }

private:
    TestSupport::TempFolder folder{"watched"};
    std::filesystem::file_time_type _saved = std::filesystem::file_time_type::clock::now();
};

class SceneWatcherTest : public TestSupport::RaceFixture {
protected:
    explicit SceneWatcherTest(bool headless = true) : RaceFixture(headless) {}

    Engine::Color Background() { return Get<Engine::Camera>("Main Camera").backgroundColor; }
    Engine::Color BoxColor() { return Get<Engine::MeshRenderer>("Box").material.color; }
    // Enough frames for a poll and the scene change at the end of its frame.
    void Poll() { Frames(static_cast<int>(Game::SceneWatcher::PollSeconds / Step) + 2); }

    WatchedContent content;  // after the fixture, which points the content root at the build's
};

TEST_F(SceneWatcherTest, AnEditedSceneOrTemplateReplacesTheRunningSceneKeepingTheBalance) {
    LoadContent(content.Scene().string());
    Game::SceneWatcher watcher(world, loop, content.Scene());
    Frames(3);
    Get<Game::MoneyController>("Bank").UpdateMoney(250);
    const Engine::Scene* before = &world.ActiveScene();

    content.WriteScene("#00FF00");
    Poll();
    EXPECT_NE(&world.ActiveScene(), before) << "the scene was not loaded again";
    EXPECT_EQ(Background(), Engine::Color(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Get<Game::MoneyController>("Bank").UpdateMoney(0), 250);

    content.WriteTemplate("#0000FF");
    Poll();
    EXPECT_EQ(BoxColor(), Engine::Color(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(watcher.Failure(), "");
}

TEST_F(SceneWatcherTest, ABrokenFileKeepsTheRunningSceneAndShowsWhyUntilItIsFixed) {
    LoadContent(content.Scene().string());
    Game::SceneWatcher watcher(world, loop, content.Scene());
    Frames(3);
    const Engine::Scene* running = &world.ActiveScene();

    testing::internal::CaptureStderr();
    content.Save(content.Template(), R"({"name": "Box", "components": [)");
    Poll();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(&world.ActiveScene(), running);
    EXPECT_EQ(BoxColor(), Engine::Color(0xD8 / 255.0f, 0x43 / 255.0f, 0x3A / 255.0f));
    EXPECT_NE(watcher.Failure().find("box.json: bad JSON"), std::string::npos) << watcher.Failure();
    EXPECT_NE(printed.find(watcher.Failure()), std::string::npos) << printed;
    Engine::SceneObject* overlay = world.FindObject("WatchOverlay");
    ASSERT_NE(overlay, nullptr);
    const Engine::TextLabel* shown = overlay->GetComponentInChildren<Engine::TextLabel>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetText(), watcher.Failure());
    Frames(30);  // the game goes on with the scene it has
    EXPECT_EQ(&world.ActiveScene(), running);

    content.WriteTemplate("#FFFFFF");
    Poll();
    EXPECT_EQ(watcher.Failure(), "");
    EXPECT_EQ(BoxColor(), Engine::Color::White());
    EXPECT_EQ(world.FindObject("WatchOverlay"), nullptr) << "the overlay stays after the fix";
}

TEST_F(SceneWatcherTest, ATemplateMadeAfterTheSceneNamedItIsPickedUp) {
    LoadContent(content.Scene().string());
    Game::SceneWatcher watcher(world, loop, content.Scene());
    content.Save(content.Scene(), R"({"objects": [{"template": "lamp", "name": "Lamp"}]})");
    Poll();
    EXPECT_NE(watcher.Failure().find("lamp.json cannot be opened"), std::string::npos)
        << watcher.Failure();

    content.Save(content.Template().parent_path() / "lamp.json", R"({"name": "Lamp"})");
    Poll();
    EXPECT_EQ(watcher.Failure(), "");
    EXPECT_NE(world.ActiveScene().Find("Lamp"), nullptr);
}

class SceneWatcherInAWindow : public SceneWatcherTest {
protected:
    using Rgb = std::array<int, 3>;

    SceneWatcherInAWindow() : SceneWatcherTest(false) {}

    // The colour drawn at a point of the next frame, counted in pixels from the top left.
    Rgb Drawn(int x, int fromTop) {
        shell->GetRenderer().RequestCapture();
        Frame();
        const std::optional<Engine::Image> image = shell->GetRenderer().TakeCapture();
        if (!image) return {-1, -1, -1};
        const auto p = image->At(x, fromTop);
        return {p[0], p[1], p[2]};
    }
};

TEST_F(SceneWatcherInAWindow, TheEditedColourIsDrawnAndABrokenFileShowsItsMessageOverTheGame) {
    TR_REQUIRE_XVFB();
    shell = Engine::Shell::Create({.headless = false, .size = {360, 640}, .title = "watch"}, loop);
    LoadContent(content.Scene().string());
    Game::SceneWatcher watcher(world, loop, content.Scene());
    EXPECT_EQ(Drawn(10, 600), (Rgb{0x33, 0x66, 0x99}));

    content.WriteScene("#FF8000");
    Poll();
    EXPECT_EQ(Drawn(10, 600), (Rgb{0xFF, 0x80, 0x00}));

    content.Save(content.Scene(), "{\"objects\": [");
    Poll();
    EXPECT_EQ(Drawn(10, 600), (Rgb{0xFF, 0x80, 0x00})) << "the running scene is still drawn";
    const Rgb strip = Drawn(2, 2);
    EXPECT_GT(strip[0], 100) << "no overlay at the top";
    EXPECT_LT(strip[1], 30) << "no overlay at the top";
}

}  // namespace
