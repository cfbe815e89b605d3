/*
 * Switches off each linked opening animator and returns it to its default state, and registers the
 * list of links as a scene field.
 */
#include "src/tangle/BoardColumnController.h"

#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/util/SceneLinks.h"

namespace Game {

void BoardColumnController::InitAnimator() {
    for (std::size_t i = 0; i < animatorBoardOpen.size(); ++i) {
        // Looked up by member pointer and index; a null result skips that one entry and the loop
        // goes on.
        Engine::Animator* animator =
            Fwk::Utility::Report(*this, &BoardColumnController::animatorBoardOpen, i);
        if (!animator) continue;
        animator->SetEnabled(false);
        animator->ResetToDefault();
    }
}

// --- registration --------------------------------------------------------------------------------

void BoardColumnController::Register(Engine::TypeRegistry& r) {
    r.Register<BoardColumnController>("Game.BoardColumnController")
        .Field("animatorBoardOpen", &BoardColumnController::animatorBoardOpen, 0,
               Engine::Limits::ListFieldEntries);
}

}  // namespace Game
