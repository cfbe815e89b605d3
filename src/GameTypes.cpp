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
#include "src/ui/scrollsnap/PanorellCustom.h"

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
    using Fwk::Core::PanorellCustom;
    r.Register<PanorellCustom>("Fwk.Core.PanorellCustom")
        .Field("movementType", &PanorellCustom::movementType)
        .Field("movementAxis", &PanorellCustom::movementAxis)
        .Field("automaticallyLayout", &PanorellCustom::automaticallyLayout)
        .Field("sizeControl", &PanorellCustom::sizeControl)
        .Field("size", &PanorellCustom::size)
        .Field("automaticLayoutSpacing", &PanorellCustom::automaticLayoutSpacing)
        .Field("leftMargin", &PanorellCustom::leftMargin)
        .Field("rightMargin", &PanorellCustom::rightMargin)
        .Field("topMargin", &PanorellCustom::topMargin)
        .Field("bottomMargin", &PanorellCustom::bottomMargin)
        .Field("infinitelyScroll", &PanorellCustom::infinitelyScroll)
        .Field("infiniteScrollingEndSpacing", &PanorellCustom::infiniteScrollingEndSpacing)
        .Field("useOcclusionCulling", &PanorellCustom::useOcclusionCulling)
        .Field("startingPanel", &PanorellCustom::startingPanel)
        .Field("swipeGestures", &PanorellCustom::swipeGestures)
        .Field("minimumSwipeSpeed", &PanorellCustom::minimumSwipeSpeed)
        .Field("previousButton", &PanorellCustom::previousButton)
        .Field("nextButton", &PanorellCustom::nextButton)
        .Field("pagination", &PanorellCustom::pagination)
        .Field("toggleNavigation", &PanorellCustom::toggleNavigation)
        .Field("snapTarget", &PanorellCustom::snapTarget)
        .Field("snappingSpeed", &PanorellCustom::snappingSpeed)
        .Field("thresholdSnappingSpeed", &PanorellCustom::thresholdSnappingSpeed)
        .Field("hardSnap", &PanorellCustom::hardSnap)
        .Field("useUnscaledTime", &PanorellCustom::useUnscaledTime)
        .Field("onPanelChanged", &PanorellCustom::onPanelChanged)
        .Field("onPanelSelecting", &PanorellCustom::onPanelSelecting)
        .Field("onPanelSelected", &PanorellCustom::onPanelSelected)
        .Field("onPanelChanging", &PanorellCustom::onPanelChanging)
        .Field("transitionEffects", &PanorellCustom::transitionEffects)
        .Operation("Setup", &PanorellCustom::Setup)
        .Operation("GoToNextPanel", &PanorellCustom::GoToNextPanel)
        .Operation("GoToPreviousPanel", &PanorellCustom::GoToPreviousPanel)
        .Operation("RemoveFromFront", &PanorellCustom::RemoveFromFront)
        .Operation("RemoveFromBack", &PanorellCustom::RemoveFromBack);
}

}  // namespace Game
