// The boot component: switches logging off before the first scene, then at its first frame
// records the screen, applies the settings, and brings up the outside services; raises
// IsInitialized once they are ready.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/loop/Task.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class AppMain final : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    static bool IsInitialized() { return _isInitialized; }

    // Run by the engine before the first scene loads.
    static void OnBeforeSceneLoad();

    // For tests that boot more than once in a process.
    static void ResetForTests() { _isInitialized = false; }

protected:
    void Start() override;

private:
    Engine::Task Initialize();
    static inline bool _isInitialized = false;
};

}  // namespace Game
