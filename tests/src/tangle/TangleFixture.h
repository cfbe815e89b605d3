// A headless world with the engine modules the puzzle needs (input, physics, tweens, audio,
// a 720 x 1280 screen), scenes loaded from JSON text or content files, and taps driven
// through the real input path at the screen point where the camera sees an object.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "src/GameTypes.h"
#include "src/game/GameData.h"
#include "src/tangle/RopeGameController.h"
#include "src/ui/AudioManager.h"
#include "support/WorldFixture.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace TestSupport {

class TangleFixture : public WorldFixture {
protected:
    void SetUp() override {
        Engine::RegisterEngineTypes();
        Game::RegisterGameTypes();
        Engine::Content::SetRoot(TR_CONTENT_DIR);
        ResetGameData();
        for (Engine::FrameSystem* s : Systems()) loop.AddSystem(*s);
    }
    void TearDown() override {
        for (Engine::FrameSystem* s : Systems()) loop.RemoveSystem(*s);
        Engine::Physics::SetQueriesHitTriggers(true);
        Engine::Input::Reset();
        Engine::Content::SetRoot({});
        ResetGameData();
    }
    static void ResetGameData() {
        Game::GameData::GameState = 0;
        Game::GameData::GameSubState = 0;
        Game::GameData::RaceRank = 0;
        Game::GameData::TangleStartState = {};
        Game::GameData::isTangleClearForUi = false;
        Game::GameData::isTangleClearForPlayer = false;
    }

    // --- scenes -----------------------------------------------------------------------------
    Engine::Scene& LoadText(std::string_view json) {
        return world.ActivateScene(Engine::SceneLoader::StageText(world, json, "test scene"));
    }
    Engine::Scene& LoadContent(std::string_view file) {
        return Engine::SceneLoader::Load(world, Engine::Content::PathOf(file));
    }
    Engine::SceneObject& Find(std::string_view path) {
        Engine::SceneObject* o = world.ActiveScene().Find(path);
        if (!o) throw std::runtime_error("no object at " + std::string(path));
        return *o;
    }
    template <class T>
    T& FindComponent(std::string_view path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }

    // --- taps -------------------------------------------------------------------------------
    // Presses at the screen point where `camera` shows the object's world position, and runs
    // the frame in which the press is seen (after the frames that a pending release needs).
    void Tap(const Engine::Camera& camera, const Engine::SceneObject& target) {
        TapAt(camera, target.GetTransform().Position());
    }
    void TapAt(const Engine::Camera& camera, glm::vec3 world) {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        ASSERT_GT(s.z, 0.0f) << "the point is behind the camera";
        while (Engine::Input::QueuedCount() > 0) Frame();
        Engine::Input::QueueTap({s.x, s.y});
        Frame();
    }

    // --- sound ------------------------------------------------------------------------------
    // Effect sources of the audio manager now playing the named clip.
    static int Playing(std::string_view clip) {
        auto manager = Game::AudioManager::Instance();
        if (!manager) return 0;
        int n = 0;
        for (auto* s : manager->Owner().GetComponents<Engine::AudioSource>())
            if (s->clip && s->clip->Name() == clip && s->IsPlaying()) ++n;
        return n;
    }

    Engine::Display display{{720, 1280}};
    Engine::InputSystem input;
    Engine::AudioSystem audio{Engine::CreateNullAudioOutput()};
    Engine::PhysicsSystem physics;
    Engine::TweenSystem tweens{world};
    Engine::UiSystem ui;

private:
    std::array<Engine::FrameSystem*, 5> Systems() {
        return {&input, &audio, &physics, &tweens, &ui};
    }
};

}  // namespace TestSupport
