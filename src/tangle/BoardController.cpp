/*
 * Slides the board by tweens aimed relative to the camera. ShowObject lays out the puzzle, ends a
 * running slide out, jumps to the left start and slides in; HideObject keeps its tween's handle
 * for that purpose. The trigger enables the puzzle through a delayed call by name.
 */
#include "src/tangle/BoardController.h"

namespace Game {

void BoardController::Start() {
    HideObject();
}

void BoardController::Init() {
    HideObject();
}

void BoardController::ShowObject() {
    ctlRopeGame->SetGameLevel();
    const glm::vec3 c = objPlayerCamera->GetTransform().Position();
    _slideOut.Kill();
    Engine::SceneObject& board = Owner();
    board.GetTransform().SetPosition(c + SlideInStart);
    Engine::Tween::MoveLocalTo(board, c + ShownOffset, SlideSeconds);
}

void BoardController::HideObject() {
    const glm::vec3 c = objPlayerCamera->GetTransform().Position();
    Engine::SceneObject& board = Owner();
    _slideOut = Engine::Tween::MoveLocalTo(board, c + SlideOutEnd, SlideSeconds,
                                           [&board] { board.SetActive(false); });
}

void BoardController::OnTriggerEnter(Engine::Collider&) {
    Invoke("SetGameEnable", EnableDelaySeconds);
}

void BoardController::SetGameEnable() {
    ctlRopeGame->SetEnabled(true);
}

}  // namespace Game
