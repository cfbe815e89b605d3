// Shows a runner's name in a text label and keeps the label's object at an offset from the
// runner at every physics step (rotation and scale are the label's own).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class CharacterMoveController;

class FollowingPlayerNameController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<CharacterMoveController> ctlCharacterMove;
    Engine::Link<Engine::TextLabel> txtName;
    glm::vec3 pos{0.0f};  // offset from the runner, world units

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    bool _reported = false;
};

}  // namespace Game
