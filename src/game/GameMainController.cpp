/*
 * Drives the race scene from one fade to the next. Start launches a task that waits for the app,
 * shows the balance and calls FadeIn; FadeIn launches a second task that resets a finished race,
 * waits for the fade and arms the next one. FadeOut leads back to FadeIn through a timer, which
 * closes the loop. Between fades, Update turns the player's solution into a delayed removal of the
 * board.
 */
#include "src/game/GameMainController.h"

#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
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
    // Lets a frame pass even when the app is already initialized, so the links below are not used
    // from within Start.
    co_await Engine::WaitFrame();
    while (!AppMain::IsInitialized()) co_await Engine::WaitFrame();
    // A change of zero loads and shows the stored balance without writing it back.
    UpdateMoney(0);
    FadeIn();
}

void GameMainController::FadeIn() {
    Require(*this, &GameMainController::ctlFade).SetFadeInFlg();
    StartTask(WaitFadeToInit());
}

Engine::Task GameMainController::WaitFadeToInit() {
    co_await Engine::WaitFrame();
    // ConfirmResult changes only the main state, so the player's goal is still the sub-state after
    // a finished race. At the first fade-in it is SubStateReady and the reset is skipped. ArmRace
    // overwrites it, so this check must come before.
    if (GameData::GameSubState == GameData::SubStatePlayerGoal) ResetRace();
    co_await Engine::WaitFrame();
    while (Require(*this, &GameMainController::ctlFade).GetFadeFlg()) co_await Engine::WaitFrame();
    GameData::ArmRace();
}

// One missing runner or column is reported and skipped; the rest of the scene is still reset.
void GameMainController::ResetRace() {
    for (std::size_t i = 0; i < ctlCharacterMoves.size(); ++i)
        if (auto* runner = Report(*this, &GameMainController::ctlCharacterMoves, i)) runner->Init();
    for (std::size_t i = 0; i < ctlBoardColumns.size(); ++i)
        if (auto* column = Report(*this, &GameMainController::ctlBoardColumns, i))
            column->InitAnimator();
    Require(*this, &GameMainController::ctlUi).InitResult();
}

void GameMainController::FadeOut() {
    Require(*this, &GameMainController::ctlFade).SetFadeOutFlg();
    // The delay runs from this request, not from the end of the fade-out, so FadeInDelay has to
    // cover the time the screen needs to go dark, or the reset becomes visible.
    Invoke(&GameMainController::FadeIn, FadeInDelay);
}

void GameMainController::Update() {
    // Taking the flag lowers it, so one solution schedules one removal and not another in each
    // following frame.
    if (GameData::TakeSolutionForPlayer()) {
        Invoke(&GameMainController::HideTangleGame, HideBoardDelay);
    }
}

// The scene links the board as a plain object, so its controller is looked up at each call; when
// it is absent, the error names both objects.
BoardController& GameMainController::Board(Engine::SceneObject& board) const {
    auto* controller = board.GetComponent<BoardController>();
    if (!controller)
        throw Engine::MissingObjectError("'" + Owner().Path() +
                                         "', Game.GameMainController.objBoardGame: '" +
                                         board.Path() + "' has no Game.BoardController");
    return *controller;
}

void GameMainController::ShowTangleGame() {
    Engine::SceneObject& board = Require(*this, &GameMainController::objBoardGame);
    board.SetActive(true);
    Board(board).ShowObject();
    Engine::Trace::Write("board_show", {{"count", GameData::TangleStartState[GameData::PlayerNo]}});
}

void GameMainController::HideTangleGame() {
    Engine::Trace::Write("board_hide");
    Board(Require(*this, &GameMainController::objBoardGame)).HideObject();
}

int GameMainController::UpdateMoney(int value) {
    MoneyController& money = Require(*this, &GameMainController::ctlMoney);
    // The balance is changed before the HUD link is needed, so the payout is already counted if
    // that link fails. IsSaved is asked afterwards because this call's save decides it.
    const int balance = money.UpdateMoney(value);
    UiController& ui = Require(*this, &GameMainController::ctlUi);
    ui.SetMoney(balance);
    ui.SetMoneySaved(money.IsSaved());
    return balance;
}

// --- registration --------------------------------------------------------------------------------

void GameMainController::Register(Engine::TypeRegistry& r) {
    using Main = GameMainController;
    // Scene files and calls by name use these strings, so a renamed member has to keep its string.
    r.Register<Main>("Game.GameMainController")
        .Field("ctlFade", &Main::ctlFade)
        .Field("ctlUi", &Main::ctlUi)
        .Field("ctlMoney", &Main::ctlMoney)
        .Field("objBoardGame", &Main::objBoardGame)
        .Field("ctlCharacterMoves", &Main::ctlCharacterMoves, 0, Engine::Limits::ListFieldEntries)
        .Field("ctlBoardColumns", &Main::ctlBoardColumns, 0, Engine::Limits::ListFieldEntries)
        .Operation("FadeIn", &Main::FadeIn)
        .Operation("FadeOut", &Main::FadeOut)
        .Operation("ShowTangleGame", &Main::ShowTangleGame)
        .Operation("HideTangleGame", &Main::HideTangleGame)
        .ExecutionOrder(Main::UpdateOrder);
}

}  // namespace Game
