#include "src/ui/UiController.h"

#include <fmt/format.h>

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

void SetActive(const Engine::Link<Engine::SceneObject>& link, const Engine::Component& owner,
               const char* field, bool active) {
    if (Engine::SceneObject* o = Report(link, owner, field)) o->SetActive(active);
}

}  // namespace

void UiController::Start() {
    SetActive(uiStartCount, *this, "uiStartCount", false);
    SetActive(uiClear, *this, "uiClear", false);
    SetActive(uiMoneyPossession, *this, "uiMoneyPossession", true);
    SetActive(uiGaugeProgress, *this, "uiGaugeProgress", true);
}

void UiController::Update() {
    if (GameData::GameState == GameData::StateRaceLive &&
        GameData::GameSubState == GameData::SubStateReady) {
        GameData::EnterSubState(GameData::SubStateCountdown);
        Require(uiStartCount, *this, "uiStartCount").SetActive(true);
        StartTask(WaitForDeactivation(uiStartCount, [this] { OnCountdownFinished(); }));
    }
    if (GameData::TakeSolutionForUi()) SetActive(uiClear, *this, "uiClear", true);
    UpdatePins();
}

void UiController::UpdatePins() {
    const Engine::Link<Engine::SceneObject>* runners[] = {&objPlayer01, &objPlayer02, &objPlayer03,
                                                          &objPlayer04, &objPlayer05};
    const Engine::Link<Engine::UiRect>* pins[] = {&rectPin01, &rectPin02, &rectPin03, &rectPin04,
                                                  &rectPin05};
    static constexpr const char* runnerFields[] = {"objPlayer01", "objPlayer02", "objPlayer03",
                                                   "objPlayer04", "objPlayer05"};
    static constexpr const char* pinFields[] = {"rectPin01", "rectPin02", "rectPin03", "rectPin04",
                                                "rectPin05"};
    for (int i = 0; i < GameData::RunnerCount; ++i) {
        Engine::SceneObject* runner = runners[i]->TryGet();
        Engine::UiRect* pin = pins[i]->TryGet();
        if (!runner || !pin) {
            if (!_pinReported[i]) {
                if (!runner) Report(*runners[i], *this, runnerFields[i]);
                if (!pin) Report(*pins[i], *this, pinFields[i]);
            }
            _pinReported[i] = true;
            continue;
        }
        pin->SetAnchoredPosition(PinPosition(runner->GetTransform().LocalPosition().z));
    }
}

Engine::Task UiController::WaitForDeactivation(Engine::Link<Engine::SceneObject> obj,
                                               std::function<void()> onFinish) {
    co_await Engine::WaitFrame();
    while (Require(obj, *this, "uiStartCount").ActiveSelf()) co_await Engine::WaitFrame();
    co_await Engine::WaitFrame();
    if (onFinish) onFinish();
}

void UiController::OnCountdownFinished() {
    GameData::EnterSubState(GameData::SubStateRacing);
    const Engine::Link<Engine::SceneObject>* runners[] = {&objPlayer01, &objPlayer02, &objPlayer03,
                                                          &objPlayer04, &objPlayer05};
    for (int i = 0; i < GameData::RunnerCount; ++i) {
        Engine::SceneObject* runner =
            Report(*runners[i], *this, fmt::format("objPlayer0{}", i + 1));
        if (!runner) continue;
        auto* move = runner->GetComponent<CharacterMoveController>();
        if (!move) {
            Engine::Log::ErrorAt(&Owner(),
                                 "'{}', Game.UiController.objPlayer0{}: '{}' has no "
                                 "Game.CharacterMoveController; it does not start",
                                 Owner().Path(), i + 1, runner->Path());
            continue;
        }
        move->SetWalkingAnimation();
    }
}

void UiController::SetMoney(int value) {
    MoneyCountUp* countUp = ctlMoneyCountUp.TryGet();
    if (!countUp) {
        Require(txtNumMoney, *this, "txtNumMoney").SetText(fmt::format("{0}", value));
    } else if (_shownMoney && value > *_shownMoney) {
        countUp->Play(countUp->IsPlaying() ? countUp->Shown() : *_shownMoney, value);
    } else {
        countUp->Show(value);
    }
    _shownMoney = value;
}

void UiController::SetMoneySaved(bool saved) {
    SetActive(uiMoneyNotSaved, *this, "uiMoneyNotSaved", !saved);
}

void UiController::SetGoalText() {
    Require(uiGoal, *this, "uiGoal").SetActive(true);
    AudioManager::Instance()->PlaySE(GameData::CheerSe, 1.0f);
}

void UiController::SetResultRankParts(int rank, int lineColor, const std::string& playerName) {
    Require(ctlResult, *this, "ctlResult").SetRankParts(rank, lineColor, playerName);
}

void UiController::StartAnimationMain() {
    ResultController& result = Require(ctlResult, *this, "ctlResult");
    result.StartAnimationMain();
    result.StartAnimationParts();
    PlayEffect(*this, resultSe, 1.0f);
}

void UiController::InitResult() {
    Require(ctlResult, *this, "ctlResult").InitAnimator();
}

}  // namespace Game
