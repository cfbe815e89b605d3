// --watch: an edited scene or template replaces the running scene within the poll, keeping
// the balance; a broken file keeps the running scene and shows the loader's message until a
// change loads again.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "src/game/MoneyController.h"
#include "src/tools/SceneWatcher.h"
#include "support/RaceFixture.h"
#include "support/TempFolder.h"

namespace {

class SceneWatcherTest : public TestSupport::RaceFixture {
protected:
    SceneWatcherTest() {
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "templates");
        Engine::Content::SetRoot(content.path);
        WriteScene("#336699");
        WriteTemplate("#D8433A");
    }

    // Writes a file as an editor would save it: later than the last save.
    void Save(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        _saved += std::chrono::seconds(1);
        std::filesystem::last_write_time(file, _saved);
    }
    void WriteScene(const std::string& background) {
        Save(Scene(), R"({"objects": [
            {"name": "Main Camera", "position": [0, 0, -10],
             "components": [{"type": "Engine.Camera", "backgroundColor": ")" +
                          background + R"("}]},
            {"name": "Bank", "components": [{"type": "Game.MoneyController"}]},
            {"template": "box", "name": "Box"}]})");
    }
    void WriteTemplate(const std::string& color) {
        Save(
            content / "templates/box.json",
            R"({"name": "Box", "components": [{"type": "Engine.MeshRenderer", "material": {"color": ")" +
                color + R"("}}]})");
    }
    std::filesystem::path Scene() const { return content / "scenes/watched.json"; }
    Engine::Color Background() { return Get<Engine::Camera>("Main Camera").backgroundColor; }
    Engine::Color BoxColor() { return Get<Engine::MeshRenderer>("Box").material.color; }
    // Enough frames for a poll and the scene change at the end of its frame.
    void Poll() { Frames(static_cast<int>(Game::SceneWatcher::PollSeconds / Step) + 2); }

    TestSupport::TempFolder content{"watched"};

private:
    std::filesystem::file_time_type _saved = std::filesystem::file_time_type::clock::now();
};

TEST_F(SceneWatcherTest, AnEditedSceneOrTemplateReplacesTheRunningSceneKeepingTheBalance) {
    LoadContent(Scene().string());
    Game::SceneWatcher watcher(world, loop, Scene());
    Frames(3);
    Get<Game::MoneyController>("Bank").UpdateMoney(250);
    const Engine::Scene* before = &world.ActiveScene();

    WriteScene("#00FF00");
    Poll();
    EXPECT_NE(&world.ActiveScene(), before) << "the scene was not loaded again";
    EXPECT_EQ(Background(), Engine::Color(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Get<Game::MoneyController>("Bank").UpdateMoney(0), 250);

    WriteTemplate("#0000FF");
    Poll();
    EXPECT_EQ(BoxColor(), Engine::Color(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(watcher.Failure(), "");
}

TEST_F(SceneWatcherTest, ABrokenFileKeepsTheRunningSceneAndShowsWhyUntilItIsFixed) {
    LoadContent(Scene().string());
    Game::SceneWatcher watcher(world, loop, Scene());
    Frames(3);
    const Engine::Scene* running = &world.ActiveScene();

    testing::internal::CaptureStderr();
    Save(content / "templates/box.json", R"({"name": "Box", "components": [)");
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

    WriteTemplate("#FFFFFF");
    Poll();
    EXPECT_EQ(watcher.Failure(), "");
    EXPECT_EQ(BoxColor(), Engine::Color::White());
    EXPECT_EQ(world.FindObject("WatchOverlay"), nullptr) << "the overlay stays after the fix";
}

}  // namespace
