// One row of the result screen: the runner's colour background and name, and the row's
// entrance animation, which the result screen enables, disables and resets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/motion/Animator.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class ResultRankPartsController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<Engine::Animator> animatorUiResultParts;
    std::vector<Engine::Link<Engine::SceneObject>> objRankBase;  // by runner number
    Engine::Link<Engine::TextLabel> txtName;
    std::string seName;  // played as the row comes in; empty: silent

    // --- operations -----------------------------------------------------------------------
    // Shows the background of runner `lineColor` alone and the name. A lineColor with no
    // background is refused with an error and changes nothing.
    void SetPartsData(int lineColor, const std::string& playerName);
    // Plays the entrance (and its sound); enabling it again while it plays changes nothing.
    void StartAnimation();
    // Back to the hidden start pose, ready to enter again.
    void InitAnimator();
};

}  // namespace Game
