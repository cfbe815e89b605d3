/*
 * Slides the board between places set off from the player camera's position, using tweens on its
 * local position. Start and Init both send it away; ShowObject brings it back, and _slideOut is
 * the handle that lets a show cut off a hide still under way. Separately, a volume entering the
 * trigger starts a timer that enables the puzzle controller.
 */
#include "src/tangle/BoardController.h"

#include "src/util/SceneLinks.h"

#include "engine/reflect/TypeRegistry.h"

namespace Game {

using Fwk::Utility::Require;

void BoardController::Start() {
    HideObject();
}

void BoardController::Init() {
    HideObject();
}

void BoardController::ShowObject() {
    Require(*this, &BoardController::ctlRopeGame).SetGameLevel();
    const glm::vec3 c = Require(*this, &BoardController::objPlayerCamera).GetTransform().Position();
    // Ends the old slide before the board is placed, as both write its position. With the camera
    // at x = 5 the board then starts at x = -25 and slides to x = 5.
    _slideOut.Kill();
    Engine::SceneObject& board = Owner();
    board.GetTransform().SetPosition(c + SlideInStart);
    Engine::Tween::MoveLocalTo(board, c + ShownOffset, SlideSeconds);
}

void BoardController::HideObject() {
    const glm::vec3 c = Require(*this, &BoardController::objPlayerCamera).GetTransform().Position();
    Engine::SceneObject& board = Owner();
    _slideOut = Engine::Tween::MoveLocalTo(board, c + SlideOutEnd, SlideSeconds,
                                           [&board] { board.SetActive(false); });
}

void BoardController::OnTriggerEnter(Engine::Collider&) {
    Invoke(&BoardController::SetGameEnable, EnableDelaySeconds);
}

void BoardController::SetGameEnable() {
    Require(*this, &BoardController::ctlRopeGame).SetEnabled(true);
}

// --- registration --------------------------------------------------------------------------------

void BoardController::Register(Engine::TypeRegistry& r) {
    r.Register<BoardController>("Game.BoardController")
        .Field("ctlRopeGame", &BoardController::ctlRopeGame)
        .Field("objPlayerCamera", &BoardController::objPlayerCamera)
        .Operation("Init", &BoardController::Init)
        .Operation("ShowObject", &BoardController::ShowObject)
        .Operation("HideObject", &BoardController::HideObject)
        .Operation("SetGameEnable", &BoardController::SetGameEnable);
}

}  // namespace Game
