// Keeps its object on another object of the scene: snapped to the target's position every
// frame, or, after the target has been switched, gliding there over 0.5 s before it snaps.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class FollowingController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<Engine::SceneObject> targetObject;  // nothing happens while none
    int moveType = 0;                                // 0: snap; otherwise glide
    glm::vec3 initRotation{0.0f};                    // world Euler angles, set once

    static constexpr float GlideTime = 0.5f;
    // After the default order of the runners it follows, so it stands where they are in the
    // same frame instead of a frame behind.
    static constexpr int UpdateOrder = 10;

    // Follows obj, gliding there first.
    void SetTargetObject(Engine::SceneObject* obj);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Game
