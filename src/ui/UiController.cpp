/*
 * Runs the race overlay frame by frame and passes result calls on to the result screen. Update
 * opens the countdown when the race reaches its ready sub-state; a task watches the countdown
 * object, and once that has switched itself off, OnCountdownFinished moves the race on and sets
 * the runners walking. Update also shows the clear banner and moves the gauge pins. The race state
 * lives in GameData, so the sub-state set here decides what the next Update does. SetMoney keeps
 * the last balance it was given, to choose between climbing and jumping to a new one.
 */
#include "src/ui/UiController.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/reflect/TypeRegistry.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/GameData.h"
#include "src/ui/AudioManager.h"
#include "src/ui/EffectSound.h"
#include "src/ui/MoneyCountUp.h"
#include "src/ui/ResultController.h"
#include "src/util/SceneLinks.h"

namespace Game {
namespace {

using Fwk::Utility::Report;
using Fwk::Utility::Require;

using ObjectField = Engine::Link<Engine::SceneObject> UiController::*;

// Member pointers let the loops below treat the numbered fields as lists. Entry i here and entry i
// of PinFields must belong to the same runner, because UpdatePins pairs them by index.
constexpr ObjectField RunnerFields[] = {&UiController::objPlayer01, &UiController::objPlayer02,
                                        &UiController::objPlayer03, &UiController::objPlayer04,
                                        &UiController::objPlayer05};
constexpr Engine::Link<Engine::UiRect> UiController::*PinFields[] = {
    &UiController::rectPin01, &UiController::rectPin02, &UiController::rectPin03,
    &UiController::rectPin04, &UiController::rectPin05};
// A change of RunnerCount without matching table entries stops the build here instead of letting
// the loops read past the tables.
static_assert(std::size(RunnerFields) == GameData::RunnerCount &&
              std::size(PinFields) == GameData::RunnerCount);

void SetActive(const UiController& owner, ObjectField field, bool active) {
    if (Engine::SceneObject* o = Report(owner, field)) o->SetActive(active);
}

}  // namespace

void UiController::Start() {
    SetActive(*this, &UiController::uiStartCount, false);
    SetActive(*this, &UiController::uiClear, false);
    SetActive(*this, &UiController::uiMoneyPossession, true);
    SetActive(*this, &UiController::uiGaugeProgress, true);
}

void UiController::Update() {
    if (GameData::GameState == GameData::StateRaceLive &&
        GameData::GameSubState == GameData::SubStateReady) {
        // Leaving the ready sub-state makes the test above fail on the next frame, so the
        // countdown and its task are not started again.
        GameData::EnterSubState(GameData::SubStateCountdown);
        // Must be active before the task looks at it, because WaitForDeactivation takes an
        // inactive object for a finished countdown.
        Require(*this, &UiController::uiStartCount).SetActive(true);
        StartTask(
            WaitForDeactivation(&UiController::uiStartCount, [this] { OnCountdownFinished(); }));
    }
    if (GameData::TakeSolutionForUi()) SetActive(*this, &UiController::uiClear, true);
    UpdatePins();
}

void UiController::UpdatePins() {
    for (int i = 0; i < GameData::RunnerCount; ++i) {
        Engine::SceneObject* runner = (this->*RunnerFields[i]).TryGet();
        Engine::UiRect* pin = (this->*PinFields[i]).TryGet();
        if (!runner || !pin) {
            // TryGet above is silent and Report writes the error, so the flag limits the message
            // to the first frame with a gap. The pin is skipped in later frames too, and moves
            // again once both links resolve.
            if (!_pinReported[i]) {
                if (!runner) Report(*this, RunnerFields[i]);
                if (!pin) Report(*this, PinFields[i]);
            }
            _pinReported[i] = true;
            continue;
        }
        // Maps lane distance to the gauge: z 0 gives x -240, z 123 gives -20 and z 246 gives 200.
        pin->SetAnchoredPosition(PinPosition(runner->GetTransform().LocalPosition().z));
    }
}

// onFinish is taken by value because the task outlives the call that starts it; a reference to the
// caller's temporary would dangle after the first wait.
Engine::Task UiController::WaitForDeactivation(Engine::Link<Engine::SceneObject> UiController::*obj,
                                               std::function<void()> onFinish) {
    // The object gets one frame before the first look. The link is then resolved anew on each
    // pass, so no reference is held across frames.
    co_await Engine::WaitFrame();
    while (Require(*this, obj).ActiveSelf()) co_await Engine::WaitFrame();
    co_await Engine::WaitFrame();
    if (onFinish) onFinish();
}

void UiController::OnCountdownFinished() {
    GameData::EnterSubState(GameData::SubStateRacing);
    for (int i = 0; i < GameData::RunnerCount; ++i) {
        // A runner that is missing, or has no move controller, is reported and passed over, so the
        // others still start.
        Engine::SceneObject* runner = Report(*this, RunnerFields[i]);
        if (!runner) continue;
        auto* move = runner->GetComponent<CharacterMoveController>();
        if (!move) {
            Fwk::Utility::ReportValue(*this, RunnerFields[i],
                                      fmt::format("'{}' has no Game.CharacterMoveController; it "
                                                  "does not start",
                                                  runner->Path()));
            continue;
        }
        move->SetWalkingAnimation();
    }
}

void UiController::SetMoney(int value) {
    MoneyCountUp* countUp = ctlMoneyCountUp.TryGet();
    if (!countUp) {
        Require(*this, &UiController::txtNumMoney).SetText(fmt::format("{0}", value));
    } else if (_shownMoney && value > *_shownMoney) {
        // While a count runs, _shownMoney is its target and not yet on screen. If a climb from 100
        // to 400 shows 250 when 450 arrives, the new count goes from 250 to 450 without first
        // jumping to 400.
        countUp->Play(countUp->IsPlaying() ? countUp->Shown() : *_shownMoney, value);
    } else {
        // Taken for the first balance, which has nothing to climb from, and for an equal or lower
        // one. This also ends a count still running.
        countUp->Show(value);
    }
    _shownMoney = value;
}

void UiController::SetMoneySaved(bool saved) {
    SetActive(*this, &UiController::uiMoneyNotSaved, !saved);
}

void UiController::SetGoalText() {
    Require(*this, &UiController::uiGoal).SetActive(true);
    AudioManager::Instance()->PlaySE(GameData::CheerSe, 1.0f);
}

void UiController::SetResultRankParts(int rank, int lineColor, const std::string& playerName) {
    Require(*this, &UiController::ctlResult).SetRankParts(rank, lineColor, playerName);
}

void UiController::StartAnimationMain() {
    ResultController& result = Require(*this, &UiController::ctlResult);
    // This resets the rows to their hidden start, so it comes before the sequence that brings them
    // in.
    result.StartAnimationMain();
    result.StartAnimationParts();
    PlayEffect(*this, resultSe, 1.0f);
}

void UiController::InitResult() {
    Require(*this, &UiController::ctlResult).InitAnimator();
}

// --- registration --------------------------------------------------------------------------------

void UiController::Register(Engine::TypeRegistry& r) {
    // Optional() applies to the field named just before it: ctlMoneyCountUp may stay unset, and
    // SetMoney then writes the label directly.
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
}

}  // namespace Game
