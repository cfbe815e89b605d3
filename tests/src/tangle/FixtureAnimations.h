// Animators on the fixture clips (tests/fixtures/anim): board_open (1 s, once, the object
// rising 10 units, its Light switched off at 0.5 s) and runner (a looping 1 s run of Body).
#pragma once

#include <filesystem>

#include "engine/io/Content.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorSystem.h"
#include "support/WorldFixture.h"

namespace TestSupport {

class FixtureAnimations : public WorldFixture {
protected:
    void SetUp() override {
        _root = Engine::Content::Root();
        Engine::Content::SetRoot(TR_FIXTURES_DIR);
        loop.AddSystem(animators);
    }
    void TearDown() override {
        loop.RemoveSystem(animators);
        Engine::Content::SetRoot(_root);
        Engine::AnimationLibrary::Clear();
    }
    // An animator playing the controller of this name on `object`.
    static Engine::Animator& Play(Engine::SceneObject& object, const char* controller) {
        Engine::Animator& a = object.AddComponent<Engine::Animator>();
        a.SetController(Engine::AnimationLibrary::LoadController(controller));
        return a;
    }

    Engine::AnimatorSystem animators{world};

private:
    std::filesystem::path _root;
};

}  // namespace TestSupport
