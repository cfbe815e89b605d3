// A world with every engine module the race uses (headless shell, audio on the null output,
// physics, tweens, animators, UI), the game's types registered, the content of the build,
// a preference store in a file of its own, and the race's shared state cleared before and
// after each test. Scenes come from small JSON texts or from the content.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/EngineTypes.h"
#include "engine/backends/Shell.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/Random.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "src/GameTypes.h"
#include "src/app/AppMain.h"
#include "src/app/services/OutsideServices.h"
#include "src/game/GameData.h"
#include "support/GameModules.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace TestSupport {

class RaceFixture : public WorldFixture {
protected:
    static constexpr std::uint64_t Seed = 13;

    // Without the headless shell, the test opens a shell of its own (a window).
    explicit RaceFixture(bool headlessShell = true) {
        Engine::RegisterEngineTypes();
        Game::RegisterGameTypes();
        Engine::Random::Seed(Seed);
        Engine::Content::SetRoot(TR_CONTENT_DIR);
        Engine::DeviceInfo::OverrideProcessorFrequencyMHz(2500);
        Engine::DeviceInfo::OverrideGraphicsDeviceName("Mali-G76");
        Engine::Prefs::Open(PrefsFile());
        if (headlessShell)
            shell = Engine::Shell::Create({.headless = true, .size = {720, 1280}, .title = "test"},
                                          loop);
        modules.emplace(world, loop);
    }
    ~RaceFixture() override {
        modules.reset();
        shell.reset();
        // The rest of the process-wide state (game data, input, device overrides, content
        // root, the open preference store) is reset around every test by the test main.
        Engine::Prefs::Close();
    }

    // The preference file of this test, in a folder of its own that goes with the fixture.
    std::filesystem::path PrefsFile() const { return _prefsFolder / "prefs.json"; }

    // Makes a scene from JSON text ({"objects": [...]}) the world's scene.
    Engine::Scene& LoadText(std::string_view json) {
        return world.ActivateScene(Engine::SceneLoader::StageText(world, json, "fixture.json"));
    }
    Engine::Scene& LoadContent(std::string_view scene) {
        return Engine::SceneLoader::Load(world, Engine::Content::PathOf(scene));
    }
    // The object at a path of the active scene; fails the test when there is none.
    Engine::SceneObject& At(std::string_view path) {
        Engine::SceneObject* o = world.ActiveScene().Find(path);
        if (!o) throw std::runtime_error("the scene has no object '" + std::string(path) + "'");
        return *o;
    }
    template <class T>
    T& Get(std::string_view path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("'" + std::string(path) + "' lacks the component");
        return *c;
    }
    // Runs frames until `done` holds (true) or `limit` frames have passed (false).
    template <class F>
    bool FramesUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    double Now() { return world.Clock().gameTime; }

    // A tap through the real input path at the screen point where `camera` (the main
    // camera when none) sees a world point: pressed in the next frame, which this runs.
    void TapAt(glm::vec3 world, const Engine::Camera* camera = nullptr) {
        if (!camera) camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr) << "no camera to tap through";
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        ASSERT_GT(s.z, 0.0f) << "the point is behind the camera";
        Engine::Input::QueueTap({s.x, s.y});
        Frame();
    }
    void Tap(const Engine::SceneObject& target, const Engine::Camera* camera = nullptr) {
        TapAt(target.GetTransform().Position(), camera);
    }

    std::unique_ptr<Engine::Shell> shell;
    std::optional<GameModules> modules;  // after the shell, as the game has them

private:
    TempFolder _prefsFolder{"race-prefs"};
};

}  // namespace TestSupport
