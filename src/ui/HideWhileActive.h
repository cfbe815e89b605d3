// Keeps objects hidden while another object is active: the runners' name labels, drawn over
// the scene, would otherwise lie across the tangle board while it is in front of the camera.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class HideWhileActive : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    Engine::Link<Engine::SceneObject> objWatched;
    std::vector<Engine::Link<Engine::SceneObject>> objHiddenList;

protected:
    // After tweens and animators, so a change made in this frame shows in this frame.
    void LateUpdate() override;

private:
    bool _reported = false;
};

}  // namespace Game
