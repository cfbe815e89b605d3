/*
 * Runs a scene that holds nothing but the tangle board, without a race around it. Every change of
 * layout goes through ShowLayout, whether it comes from the delayed first show or from a button.
 * Progress comes back by two paths: Update polls GameData for a solution and announces it, and the
 * rope game's drop events bring the hint back after a later carry that does not solve the board.
 */
#include "src/tangle/PuzzleSceneController.h"

#include <algorithm>
#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "src/game/GameData.h"
#include "src/tangle/LevelLayouts.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

void PuzzleSceneController::Start() {
    // Read before the first SetStatus, which would overwrite the only copy of the scene's hint.
    if (const Engine::TextLabel* label = txtStatus.TryGet()) _hint = label->GetText();
    if (const BoardController* board = ctlBoard.TryGet())
        if (RopeGameController* game = board->RopeGame()) {
            // Kept apart from the board's link, so OnDestroy removes the listener from the very
            // object it was added to.
            _listened = *game;
            _listener = game->AddListener([this](const PuzzleEvent& e) { OnMove(e); });
        }
    StartTask(ShowFirst());
}

void PuzzleSceneController::OnDestroy() {
    if (RopeGameController* game = _listened.TryGet()) game->RemoveListener(_listener);
}

void PuzzleSceneController::OnMove(const PuzzleEvent& e) {
    // A solving drop must not wipe the message, so only an unsolved drop after a clear restores
    // the hint.
    if (e.move != PuzzleMove::Drop || e.solved || !_isCleared) return;
    _isCleared = false;
    SetStatus(_hint);
}

// The board hides itself at its first frame; the first show follows one frame later.
Engine::Task PuzzleSceneController::ShowFirst() {
    co_await Engine::WaitFrame();
    ShowLayout(startLayout);
}

void PuzzleSceneController::Update() {
    if (!GameData::TakeSolution()) return;
    _isCleared = true;
    SetStatus("<color=#2E7D32><b>Cleared!</b></color> No rope crosses another.");
}

void PuzzleSceneController::NextLayout() {
    // Layouts count from 1, so the remainder is taken first: 2 % 5 + 1 gives 3, and 5 % 5 + 1
    // wraps to 1.
    ShowLayout(_layout % LevelLayout::Count + 1);
}

void PuzzleSceneController::ShowAgain() {
    ShowLayout(_layout);
}

void PuzzleSceneController::ShowLayout(int layout) {
    _layout = std::clamp(layout, 1, LevelLayout::Count);
    _isCleared = false;
    GameData::SetPlayerObstacleCount(_layout);
    BoardController& board = Require(*this, &PuzzleSceneController::ctlBoard);
    // A move still running would go on from where the board was (a carry's target is in
    // the world), so it ends here; the layout then puts every piece in its place.
    if (RopeGameController* game = board.RopeGame()) game->StopMoves();
    board.Owner().SetActive(true);
    board.ShowObject();
    if (Engine::TextLabel* label = txtLayout.TryGet())
        label->SetText("Layout " + std::to_string(_layout) + " of " +
                       std::to_string(LevelLayout::Count));
    SetStatus(_hint);
}

void PuzzleSceneController::SetStatus(std::string_view text) {
    if (Engine::TextLabel* label = txtStatus.TryGet()) label->SetText(text);
}

// --- registration --------------------------------------------------------------------------------

void PuzzleSceneController::Register(Engine::TypeRegistry& r) {
    r.Register<PuzzleSceneController>("Game.PuzzleSceneController")
        .Field("ctlBoard", &PuzzleSceneController::ctlBoard)
        .Field("startLayout", &PuzzleSceneController::startLayout)
        .Field("txtLayout", &PuzzleSceneController::txtLayout)
        .Optional()
        .Field("txtStatus", &PuzzleSceneController::txtStatus)
        .Optional()
        .Operation("NextLayout", &PuzzleSceneController::NextLayout)
        .Operation("ShowAgain", &PuzzleSceneController::ShowAgain);
}

}  // namespace Game
