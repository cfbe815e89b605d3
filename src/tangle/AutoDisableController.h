// Switches a one-shot animation off once it has played to its end: either the animator on
// this object is disabled (the object keeps the last pose) or the object is deactivated.
// In the second form the animation plays again from its start whenever the object is
// switched on again, so a banner or countdown can be shown any number of times.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/motion/Animator.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class AutoDisableController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // True: disable the animator at the end; false: deactivate this object.
    bool isDisableAnimator = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::Link<Engine::Animator> _animator;  // the animator on this object
};

}  // namespace Game
