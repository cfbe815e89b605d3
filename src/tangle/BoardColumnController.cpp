/*
 * Walks the opening animators by index, so that Report can name a faulty entry, and disables each
 * one before resetting it.
 */
#include "src/tangle/BoardColumnController.h"

#include "src/util/SceneLinks.h"

namespace Game {

void BoardColumnController::InitAnimator() {
    for (std::size_t i = 0; i < animatorBoardOpen.size(); ++i) {
        Engine::Animator* animator = Fwk::Utility::Report(
            animatorBoardOpen[i], *this, Fwk::Utility::ItemName("animatorBoardOpen", i));
        if (!animator) continue;
        animator->SetEnabled(false);
        animator->ResetToDefault();
    }
}

}  // namespace Game
