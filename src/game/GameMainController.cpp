#include "src/game/GameMainController.h"

#include "engine/trace/Trace.h"
#include "src/app/AppMain.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/tangle/BoardColumnController.h"
#include "src/tangle/BoardController.h"
#include "src/ui/AudioManager.h"
#include "src/ui/FadeController.h"
#include "src/ui/UiController.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Report;
using Fwk::Utility::Require;

void GameMainController::Start() {
    Init();
    AudioManager::Instance()->PlayBGM("Quorvane_BGM", MusicVolume, true);
}

void GameMainController::Init() {
    StartTask(IsInitialized());
}

Engine::Task GameMainController::IsInitialized() {
    co_await Engine::WaitFrame();
    while (!AppMain::IsInitialized()) co_await Engine::WaitFrame();
    UpdateMoney(0);
    FadeIn();
}

void GameMainController::FadeIn() {
    Require(ctlFade, *this, "ctlFade").SetFadeInFlg();
    StartTask(WaitFadeToInit());
}

Engine::Task GameMainController::WaitFadeToInit() {
    co_await Engine::WaitFrame();
    if (GameData::GameSubState == GameData::SubStatePlayerGoal) ResetRace();
    co_await Engine::WaitFrame();
    while (Require(ctlFade, *this, "ctlFade").GetFadeFlg()) co_await Engine::WaitFrame();
    GameData::ArmRace();
}

// One missing runner or column is reported and skipped; the rest of the scene is still reset.
void GameMainController::ResetRace() {
    for (std::size_t i = 0; i < ctlCharacterMoves.size(); ++i)
        if (auto* runner = Report(ctlCharacterMoves[i], *this, "ctlCharacterMoves", i))
            runner->Init();
    for (std::size_t i = 0; i < ctlBoardColumns.size(); ++i)
        if (auto* column = Report(ctlBoardColumns[i], *this, "ctlBoardColumns", i))
            column->InitAnimator();
    Require(ctlUi, *this, "ctlUi").InitResult();
}

void GameMainController::FadeOut() {
    Require(ctlFade, *this, "ctlFade").SetFadeOutFlg();
    Invoke("FadeIn", FadeInDelay);
}

void GameMainController::Update() {
    if (GameData::TakeSolutionForPlayer()) {
        Invoke("HideTangleGame", HideBoardDelay);
    }
}

BoardController& GameMainController::Board(Engine::SceneObject& board) const {
    auto* controller = board.GetComponent<BoardController>();
    if (!controller)
        throw Engine::MissingObjectError("'" + Owner().Path() +
                                         "', Game.GameMainController.objBoardGame: '" +
                                         board.Path() + "' has no Game.BoardController");
    return *controller;
}

void GameMainController::ShowTangleGame() {
    Engine::SceneObject& board = Require(objBoardGame, *this, "objBoardGame");
    board.SetActive(true);
    Board(board).ShowObject();
    Engine::Trace::Write("board_show", {{"count", GameData::TangleStartState[GameData::PlayerNo]}});
}

void GameMainController::HideTangleGame() {
    Engine::Trace::Write("board_hide");
    Board(Require(objBoardGame, *this, "objBoardGame")).HideObject();
}

int GameMainController::UpdateMoney(int value) {
    MoneyController& money = Require(ctlMoney, *this, "ctlMoney");
    const int balance = money.UpdateMoney(value);
    UiController& ui = Require(ctlUi, *this, "ctlUi");
    ui.SetMoney(balance);
    ui.SetMoneySaved(money.IsSaved());
    return balance;
}

}  // namespace Game
