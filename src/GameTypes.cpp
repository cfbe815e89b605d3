#include "src/GameTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/app/AppMain.h"
#include "src/app/GameSettings.h"
#include "src/app/KpiManager.h"
#include "src/app/ScreenManager.h"
#include "src/app/StartupScreen.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/tangle/BoardController.h"
#include "src/tangle/PuzzleSceneController.h"
#include "src/tangle/RopeGameController.h"
#include "src/tangle/RopeRenderer.h"
#include "src/ui/AudioManager.h"
#include "src/ui/FadeController.h"

namespace Game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    r.Register<AppMain>("Game.AppMain");
    r.Register<Fwk::Core::GameSettings>("Fwk.Core.GameSettings");
    r.Register<Fwk::Core::ScreenManager>("Fwk.Core.ScreenManager")
        .Field("convertRate", &Fwk::Core::ScreenManager::convertRate)
        .Field("refLength", &Fwk::Core::ScreenManager::refLength);
    r.Register<Kpi::KpiManager>("Kpi.KpiManager");
    Engine::World::AddBeforeFirstSceneLoad(&AppMain::OnBeforeSceneLoad);
    r.Register<GameData>("Game.GameData");
    r.Register<AudioManager>("Game.AudioManager")
        .Field("BGMList", &AudioManager::BGMList)
        .Field("SEList", &AudioManager::SEList)
        .Field("MaxSE", &AudioManager::MaxSE);
    r.Register<FadeController>("Game.FadeController")
        .Field("fadeImage", &FadeController::fadeImage);
    r.Register<StartupScreen>("Game.StartupScreen")
        .Field("ctlFade", &StartupScreen::ctlFade)
        .Field("ctlMoney", &StartupScreen::ctlMoney)
        .Field("txtMoney", &StartupScreen::txtMoney);
    r.Register<MoneyController>("Game.MoneyController").Field("money", &MoneyController::money);
    r.Register<RopeGameController>("Game.RopeGameController")
        .Field("ropeList", &RopeGameController::ropeList)
        .Field("otherList", &RopeGameController::otherList)
        .Field("moveList", &RopeGameController::moveList)
        .Field("playerCamera", &RopeGameController::playerCamera)
        .Field("isDisableButton", &RopeGameController::isDisableButton)
        .Operation("EnableButton", &RopeGameController::EnableButton)
        .Operation("Init", &RopeGameController::Init)
        .Operation("SetGameLevel", &RopeGameController::SetGameLevel)
        .ExecutionOrder(RopeGameController::UpdateOrder);
    r.Register<BoardController>("Game.BoardController")
        .Field("ctlRopeGame", &BoardController::ctlRopeGame)
        .Field("objPlayerCamera", &BoardController::objPlayerCamera)
        .Operation("Init", &BoardController::Init)
        .Operation("ShowObject", &BoardController::ShowObject)
        .Operation("HideObject", &BoardController::HideObject)
        .Operation("SetGameEnable", &BoardController::SetGameEnable);
    r.Register<RopeRenderer>("Game.RopeRenderer")
        .Field("objEnd", &RopeRenderer::objEnd)
        .Field("endOffset", &RopeRenderer::endOffset)
        .Field("color", &RopeRenderer::color)
        .Field("thickness", &RopeRenderer::thickness)
        .Field("sag", &RopeRenderer::sag)
        .Field("depthOffset", &RopeRenderer::depthOffset)
        .Field("segmentCount", &RopeRenderer::segmentCount)
        .Field("isPieceShownWithRope", &RopeRenderer::isPieceShownWithRope);
    r.Register<PuzzleSceneController>("Game.PuzzleSceneController")
        .Field("ctlBoard", &PuzzleSceneController::ctlBoard)
        .Field("startLayout", &PuzzleSceneController::startLayout)
        .Field("txtLayout", &PuzzleSceneController::txtLayout)
        .Field("txtStatus", &PuzzleSceneController::txtStatus)
        .Operation("NextLayout", &PuzzleSceneController::NextLayout)
        .Operation("ShowAgain", &PuzzleSceneController::ShowAgain);
}

}  // namespace Game
