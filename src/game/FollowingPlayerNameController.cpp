/*
 * Start copies the runner's name into the label once, so a later change of name does not show.
 * FixedUpdate then places the object, which stays where it was while the runner is missing.
 */
#include "src/game/FollowingPlayerNameController.h"

#include "src/game/CharacterMoveController.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

void FollowingPlayerNameController::Start() {
    Require(txtName, *this, "txtName")
        .SetText(Require(ctlCharacterMove, *this, "ctlCharacterMove").playerName);
}

void FollowingPlayerNameController::FixedUpdate() {
    const CharacterMoveController* runner = ctlCharacterMove.TryGet();
    if (!runner) {
        // Checked at every physics step: said once, not fifty times a second.
        if (!_reported) Fwk::Utility::Report(ctlCharacterMove, *this, "ctlCharacterMove");
        // Never lowered again, so a second loss goes unreported.
        _reported = true;
        return;
    }
    GetTransform().SetPosition(runner->GetTransform().Position() + pos);
}

}  // namespace Game
