/*
 * Binds the game's component classes to the names and members that scene data can refer to.
 * RegisterGameTypes is the one entry point: it takes the shared registry, registers some types
 * itself and passes the same registry to two file-local helpers for the rest. Each type is one
 * chained statement, where Register opens the entry and the calls after it add fields, operations,
 * a check or an execution order. The chain is positional, since Optional carries no name and
 * applies to the field just before it. The first call also hooks AppMain's start-up into World,
 * and later calls do nothing.
 */
#include "src/GameTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/World.h"
#include "engine/io/ContentLimits.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/app/AppMain.h"
#include "src/app/GameSettings.h"
#include "src/app/KpiManager.h"
#include "src/app/ScreenManager.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/FollowingController.h"
#include "src/game/FollowingPlayerNameController.h"
#include "src/game/GameData.h"
#include "src/game/GameMainController.h"
#include "src/game/MoneyController.h"
#include "src/tangle/AutoDisableController.h"
#include "src/tangle/BoardColumnController.h"
#include "src/tangle/BoardController.h"
#include "src/tangle/PuzzleCheck.h"
#include "src/tangle/PuzzleFeedback.h"
#include "src/tangle/PuzzleHint.h"
#include "src/tangle/PuzzleSceneController.h"
#include "src/tangle/RopeGameController.h"
#include "src/tangle/RopeRenderer.h"
#include "src/ui/AudioManager.h"
#include "src/ui/ButtonPress.h"
#include "src/ui/EffectSound.h"
#include "src/ui/FadeController.h"
#include "src/ui/HideWhileActive.h"
#include "src/ui/MoneyCountUp.h"
#include "src/ui/ResultController.h"
#include "src/ui/ResultRankPartsController.h"
#include "src/ui/UiController.h"
#include "src/ui/scrollsnap/PanorellCustom.h"

namespace Game {
namespace {

// Fills the registry it is handed and keeps nothing itself. The short aliases in this function
// serve only the member pointers; the registered strings are spelled out in full and do not follow
// a renamed class or member.
void RegisterRace(Engine::TypeRegistry& r) {
    using Main = GameMainController;
    // The two numbers after a member pointer are the field's bounds. Here they let
    // ctlCharacterMoves and ctlBoardColumns hold from 0 entries up to the shared content limit for
    // lists, so an empty list is within range. The update order comes from a constant in the
    // class, so change it there and not here.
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
    using Move = CharacterMoveController;
    // The cast on SetNoneAnimation picks the overload that takes no arguments and returns nothing.
    // With several overloads the bare member name would be ambiguous to the template, and the cast
    // settles which one the name "SetNoneAnimation" runs.
    r.Register<Move>("Game.CharacterMoveController")
        .Field("playerName", &Move::playerName)
        .Field("isPlayer", &Move::isPlayer)
        .Field("playerNo", &Move::playerNo)
        .Field("initPosition", &Move::initPosition)
        .Field("ctlGameMain", &Move::ctlGameMain)
        .Field("ctlUi", &Move::ctlUi)
        .Operation("Init", &Move::Init)
        .Operation("SetWalkingAnimation", &Move::SetWalkingAnimation)
        .Operation("SetNoneAnimation", static_cast<void (Move::*)()>(&Move::SetNoneAnimation));
    // Optional follows targetObject, so it covers that field and not moveType after it. Inserting
    // a new field between the two would silently move the mark to the new one.
    r.Register<FollowingController>("Game.FollowingController")
        .Field("targetObject", &FollowingController::targetObject)
        .Optional()
        .Field("moveType", &FollowingController::moveType)
        .Field("initRotation", &FollowingController::initRotation)
        .ExecutionOrder(FollowingController::UpdateOrder);
    using Name = FollowingPlayerNameController;
    // All three fields are registered without Optional, unlike the target of FollowingController
    // above.
    r.Register<Name>("Game.FollowingPlayerNameController")
        .Field("ctlCharacterMove", &Name::ctlCharacterMove)
        .Field("txtName", &Name::txtName)
        .Field("pos", &Name::pos);
}

// The counterpart of RegisterRace for the screens, result rows, sounds and buttons. Being in the
// unnamed namespace, it can be called only from this file, so it runs under the run-once guard of
// RegisterGameTypes.
void RegisterPresentation(Engine::TypeRegistry& r) {
    // The pins and the players are five separate members each, not lists, so a sixth needs a new
    // member and a new line here. Of all these fields only ctlMoneyCountUp is optional; resultSe
    // comes after the mark and is not covered by it.
    r.Register<UiController>("Game.UiController")
        .Field("uiStartCount", &UiController::uiStartCount)
        .Field("uiClear", &UiController::uiClear)
        .Field("uiMoneyPossession", &UiController::uiMoneyPossession)
        .Field("txtNumMoney", &UiController::txtNumMoney)
        .Field("uiMoneyNotSaved", &UiController::uiMoneyNotSaved)
        .Field("uiGaugeProgress", &UiController::uiGaugeProgress)
        .Field("rectPin01", &UiController::rectPin01)
        .Field("rectPin02", &UiController::rectPin02)
        .Field("rectPin03", &UiController::rectPin03)
        .Field("rectPin04", &UiController::rectPin04)
        .Field("rectPin05", &UiController::rectPin05)
        .Field("ctlResult", &UiController::ctlResult)
        .Field("objPlayer01", &UiController::objPlayer01)
        .Field("objPlayer02", &UiController::objPlayer02)
        .Field("objPlayer03", &UiController::objPlayer03)
        .Field("objPlayer04", &UiController::objPlayer04)
        .Field("objPlayer05", &UiController::objPlayer05)
        .Field("uiGoal", &UiController::uiGoal)
        .Field("ctlMoneyCountUp", &UiController::ctlMoneyCountUp)
        .Optional()
        .Field("resultSe", &UiController::resultSe)
        .Operation("SetGoalText", &UiController::SetGoalText)
        .Operation("StartAnimationMain", &UiController::StartAnimationMain)
        .Operation("InitResult", &UiController::InitResult);
    // Field names belong to their type: txtNumMoney is also registered for UiController and
    // MoneyCountUp, each time bound to that class's own member. ctlResultRankParts takes the list
    // bounds, 0 up to the shared limit.
    r.Register<ResultController>("Game.ResultController")
        .Field("animatorUiResult", &ResultController::animatorUiResult)
        .Field("txtNumMoney", &ResultController::txtNumMoney)
        .Field("ctlResultRankParts", &ResultController::ctlResultRankParts, 0,
               Engine::Limits::ListFieldEntries)
        .Field("ctlGameMain", &ResultController::ctlGameMain)
        .Operation("OnClickButton", &ResultController::OnClickButton)
        .Operation("InitAnimator", &ResultController::InitAnimator)
        .Operation("StartAnimationMain", &ResultController::StartAnimationMain)
        .Operation("StartAnimationParts", &ResultController::StartAnimationParts);
    // Only the hidden objects form a list with bounds; objWatched is a single field, so one
    // component watches one object.
    r.Register<HideWhileActive>("Game.HideWhileActive")
        .Field("objWatched", &HideWhileActive::objWatched)
        .Field("objHiddenList", &HideWhileActive::objHiddenList, 0,
               Engine::Limits::ListFieldEntries);
    using Row = ResultRankPartsController;
    // InitAnimator also exists as an operation of ResultController. The two do not clash, because
    // an operation is added to the type whose chain it stands in.
    r.Register<Row>("Game.ResultRankPartsController")
        .Field("animatorUiResultParts", &Row::animatorUiResultParts)
        .Field("objRankBase", &Row::objRankBase)
        .Field("txtName", &Row::txtName)
        .Field("seName", &Row::seName)
        .Operation("StartAnimation", &Row::StartAnimation)
        .Operation("InitAnimator", &Row::InitAnimator);
    // The seName and volume pair is repeated for ButtonPress and MoneyCountUp below; each class
    // has its own members, so a change to one does not reach the others.
    r.Register<SoundOnEnable>("Game.SoundOnEnable")
        .Field("seName", &SoundOnEnable::seName)
        .Field("volume", &SoundOnEnable::volume);
    r.Register<ButtonPress>("Game.ButtonPress")
        .Field("rectFace", &ButtonPress::rectFace)
        .Field("pressDepth", &ButtonPress::pressDepth)
        .Field("seName", &ButtonPress::seName)
        .Field("volume", &ButtonPress::volume);
    // rectFrom may be left out, but rectTo and the coin list carry no such mark.
    r.Register<MoneyCountUp>("Game.MoneyCountUp")
        .Field("txtNumMoney", &MoneyCountUp::txtNumMoney)
        .Field("rectFrom", &MoneyCountUp::rectFrom)
        .Optional()
        .Field("rectTo", &MoneyCountUp::rectTo)
        .Field("rectCoinList", &MoneyCountUp::rectCoinList)
        .Field("seName", &MoneyCountUp::seName)
        .Field("volume", &MoneyCountUp::volume)
        .Field("flightSeconds", &MoneyCountUp::flightSeconds)
        .Field("launchInterval", &MoneyCountUp::launchInterval);
}

}  // namespace

// Can be called any number of times, for example by each test, since only the first call does the
// work. ResetGameState does not touch this flag, so registrations last for the life of the
// process.
void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from within the registrations below returns at
    // once instead of starting them again.
    done = true;
    // A reference to the one shared registry, so that the chains here and those in the helpers all
    // fill the same table.
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    // No fields or operations follow, so the name is all that is registered. GameSettings,
    // KpiManager and GameData are entered the same way.
    r.Register<AppMain>("Game.AppMain");
    r.Register<Fwk::Core::GameSettings>("Fwk.Core.GameSettings");
    r.Register<Fwk::Core::ScreenManager>("Fwk.Core.ScreenManager")
        .Field("convertRate", &Fwk::Core::ScreenManager::convertRate)
        .Field("refLength", &Fwk::Core::ScreenManager::refLength);
    r.Register<Kpi::KpiManager>("Kpi.KpiManager");
    // This adds a callback rather than a type. It stands behind the guard above, so repeated calls
    // to RegisterGameTypes do not add it a second time.
    Engine::World::AddBeforeFirstSceneLoad(&AppMain::OnBeforeSceneLoad);
    r.Register<GameData>("Game.GameData");
    // BGMList and SEList are bounded by the limit for list entries, while MaxSE is a count and has
    // the limit for pooled audio sources. The two limits are separate, so raising one leaves the
    // other as it was.
    r.Register<AudioManager>("Game.AudioManager")
        .Field("BGMList", &AudioManager::BGMList, 0, Engine::Limits::ListFieldEntries)
        .Field("SEList", &AudioManager::SEList, 0, Engine::Limits::ListFieldEntries)
        .Field("MaxSE", &AudioManager::MaxSE, 0, Engine::Limits::PooledAudioSources);
    r.Register<FadeController>("Game.FadeController")
        .Field("fadeImage", &FadeController::fadeImage)
        .Optional();
    r.Register<MoneyController>("Game.MoneyController").Field("money", &MoneyController::money);
    r.Register<AutoDisableController>("Game.AutoDisableController")
        .Field("isDisableAnimator", &AutoDisableController::isDisableAnimator);
    // The name reads as a single animator, but the field is registered with list bounds, from 0
    // entries up to the shared limit.
    r.Register<BoardColumnController>("Game.BoardColumnController")
        .Field("animatorBoardOpen", &BoardColumnController::animatorBoardOpen, 0,
               Engine::Limits::ListFieldEntries);
    // Both helpers receive the registry already fetched above, and no other file can call them.
    RegisterRace(r);
    RegisterPresentation(r);
    // Check hands the registry a function from outside the class, so the puzzle test is tied to
    // the type here and not in RopeGameController's own registration data. The three lists share
    // the same bounds, and the update order is again the class's constant.
    r.Register<RopeGameController>("Game.RopeGameController")
        .Field("ropeList", &RopeGameController::ropeList, 0, Engine::Limits::ListFieldEntries)
        .Field("otherList", &RopeGameController::otherList, 0, Engine::Limits::ListFieldEntries)
        .Field("moveList", &RopeGameController::moveList, 0, Engine::Limits::ListFieldEntries)
        .Field("playerCamera", &RopeGameController::playerCamera)
        .Field("isDisableButton", &RopeGameController::isDisableButton)
        .Operation("EnableButton", &RopeGameController::EnableButton)
        .Operation("Init", &RopeGameController::Init)
        .Operation("SetGameLevel", &RopeGameController::SetGameLevel)
        .Check(&UnsolvablePuzzle)
        .ExecutionOrder(RopeGameController::UpdateOrder);
    // ctlRopeGame links a board to its RopeGameController; PuzzleFeedback and PuzzleHint below
    // register a field of the same name for themselves.
    r.Register<BoardController>("Game.BoardController")
        .Field("ctlRopeGame", &BoardController::ctlRopeGame)
        .Field("objPlayerCamera", &BoardController::objPlayerCamera)
        .Operation("Init", &BoardController::Init)
        .Operation("ShowObject", &BoardController::ShowObject)
        .Operation("HideObject", &BoardController::HideObject)
        .Operation("SetGameEnable", &BoardController::SetGameEnable);
    // segmentCount is the one bounded field here whose range starts at 1, so 0 falls outside it
    // while 1 is the smallest count allowed. Its upper end is the limit for objects made by a
    // count, not the one for list entries. The three Optional marks cover objEnd, objPiece and
    // objShownWithoutRope, each the line just above its mark.
    r.Register<RopeRenderer>("Game.RopeRenderer")
        .Field("objEnd", &RopeRenderer::objEnd)
        .Optional()
        .Field("endOffset", &RopeRenderer::endOffset)
        .Field("color", &RopeRenderer::color)
        .Field("thickness", &RopeRenderer::thickness)
        .Field("sag", &RopeRenderer::sag)
        .Field("depthOffset", &RopeRenderer::depthOffset)
        .Field("segmentCount", &RopeRenderer::segmentCount, 1, Engine::Limits::ObjectsMadeByACount)
        .Field("isPieceShownWithRope", &RopeRenderer::isPieceShownWithRope)
        .Field("objPiece", &RopeRenderer::objPiece)
        .Optional()
        .Field("objShownWithoutRope", &RopeRenderer::objShownWithoutRope)
        .Optional()
        .Field("outlineColor", &RopeRenderer::outlineColor)
        .Field("outlineWidth", &RopeRenderer::outlineWidth)
        .Field("outlineDepth", &RopeRenderer::outlineDepth)
        .Field("stripeColor", &RopeRenderer::stripeColor)
        .Field("stripeEvery", &RopeRenderer::stripeEvery);
    // notYetVolume is registered apart from volume, so that one level can be set on its own while
    // the general one stays put. The execution order comes from this class's own constant,
    // separate from that of RopeGameController.
    r.Register<PuzzleFeedback>("Game.PuzzleFeedback")
        .Field("ctlRopeGame", &PuzzleFeedback::ctlRopeGame)
        .Field("objShakeList", &PuzzleFeedback::objShakeList)
        .Field("liftSe", &PuzzleFeedback::liftSe)
        .Field("dropSe", &PuzzleFeedback::dropSe)
        .Field("putBackSe", &PuzzleFeedback::putBackSe)
        .Field("pushSe", &PuzzleFeedback::pushSe)
        .Field("notYetSe", &PuzzleFeedback::notYetSe)
        .Field("overSe", &PuzzleFeedback::overSe)
        .Field("boardInSe", &PuzzleFeedback::boardInSe)
        .Field("volume", &PuzzleFeedback::volume)
        .Field("notYetVolume", &PuzzleFeedback::notYetVolume)
        .Field("slotLitColor", &PuzzleFeedback::slotLitColor)
        .Field("slotOverColor", &PuzzleFeedback::slotOverColor)
        .Field("stackStep", &PuzzleFeedback::stackStep)
        .Field("shakeSeconds", &PuzzleFeedback::shakeSeconds)
        .Field("shakeDistance", &PuzzleFeedback::shakeDistance)
        .ExecutionOrder(PuzzleFeedback::UpdateOrder);
    // The panel and the hand may each be left out independently, since every Optional covers one
    // field. ctlRopeGame and prefKey have no such mark.
    r.Register<PuzzleHint>("Game.PuzzleHint")
        .Field("ctlRopeGame", &PuzzleHint::ctlRopeGame)
        .Field("objPanel", &PuzzleHint::objPanel)
        .Optional()
        .Field("rectHand", &PuzzleHint::rectHand)
        .Optional()
        .Field("prefKey", &PuzzleHint::prefKey);
    // Both text fields are optional, so a scene can use the controller without labels; the board
    // and the starting layout are not marked so.
    r.Register<PuzzleSceneController>("Game.PuzzleSceneController")
        .Field("ctlBoard", &PuzzleSceneController::ctlBoard)
        .Field("startLayout", &PuzzleSceneController::startLayout)
        .Field("txtLayout", &PuzzleSceneController::txtLayout)
        .Optional()
        .Field("txtStatus", &PuzzleSceneController::txtStatus)
        .Optional()
        .Operation("NextLayout", &PuzzleSceneController::NextLayout)
        .Operation("ShowAgain", &PuzzleSceneController::ShowAgain);
    using Fwk::Core::PanorellCustom;
    // The using line lets the class go by its short name, but the registered string keeps the
    // Fwk.Core prefix, and scene data must use that full form. Optional covers previousButton,
    // nextButton and pagination one by one. Only transitionEffects has bounds; numeric settings
    // such as size and snappingSpeed are registered without a range.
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
        .Optional()
        .Field("nextButton", &PanorellCustom::nextButton)
        .Optional()
        .Field("pagination", &PanorellCustom::pagination)
        .Optional()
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
        .Field("transitionEffects", &PanorellCustom::transitionEffects, 0,
               Engine::Limits::ListFieldEntries)
        .Operation("Setup", &PanorellCustom::Setup)
        .Operation("GoToNextPanel", &PanorellCustom::GoToNextPanel)
        .Operation("GoToPreviousPanel", &PanorellCustom::GoToPreviousPanel)
        .Operation("RemoveFromFront", &PanorellCustom::RemoveFromFront)
        .Operation("RemoveFromBack", &PanorellCustom::RemoveFromBack);
}

}  // namespace Game
