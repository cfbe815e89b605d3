// One row of the lane boards: holds their opening animators and puts them back to the state
// the scene was loaded with, so that the next race finds every board closed.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/motion/Animator.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class BoardColumnController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    std::vector<Engine::Link<Engine::Animator>> animatorBoardOpen;

    // Disables every opening animator and resets it to its default state and loaded pose;
    // enabling one again plays its opening from the start. A missing entry is reported and
    // skipped.
    void InitAnimator();
};

}  // namespace Game
