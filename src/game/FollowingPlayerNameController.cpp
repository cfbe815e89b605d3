/*
 * Writes the linked runner's name into a label once at start, then places the label's own object
 * relative to the runner at every physics step for as long as the runner link resolves.
 */
#include "src/game/FollowingPlayerNameController.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/game/CharacterMoveController.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

void FollowingPlayerNameController::Start() {
    Require(*this, &FollowingPlayerNameController::txtName)
        .SetText(Require(*this, &FollowingPlayerNameController::ctlCharacterMove).playerName);
}

void FollowingPlayerNameController::FixedUpdate() {
    const CharacterMoveController* runner = ctlCharacterMove.TryGet();
    if (!runner) {
        // Checked at every physics step: said once, not fifty times a second.
        if (!_reported)
            Fwk::Utility::Report(*this, &FollowingPlayerNameController::ctlCharacterMove);
        // Never lowered again, so a runner that comes back and is lost a second time is not
        // reported anew.
        _reported = true;
        return;
    }
    // The offset is added without the runner's rotation: with pos (0, 2, 0) the label stays at the
    // runner's y + 2 however the runner turns.
    GetTransform().SetPosition(runner->GetTransform().Position() + pos);
}

// --- registration --------------------------------------------------------------------------------

void FollowingPlayerNameController::Register(Engine::TypeRegistry& r) {
    using Name = FollowingPlayerNameController;
    r.Register<Name>("Game.FollowingPlayerNameController")
        .Field("ctlCharacterMove", &Name::ctlCharacterMove)
        .Field("txtName", &Name::txtName)
        .Field("pos", &Name::pos);
}

}  // namespace Game
