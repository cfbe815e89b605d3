// The race's overlay: the start countdown that releases the runners once it has switched
// itself off, the clear banner after a solved puzzle, the goal banner with its cheer, the
// money display and a progress gauge with one pin per runner. The runners and the main
// controller reach the result screen only through the relays here.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/game/GameData.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class MoneyCountUp;
class ResultController;

class UiController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<Engine::SceneObject> uiStartCount;  // must deactivate itself when played
    Engine::Link<Engine::SceneObject> uiClear;
    Engine::Link<Engine::SceneObject> uiMoneyPossession;
    Engine::Link<Engine::TextLabel> txtNumMoney;
    Engine::Link<Engine::SceneObject> uiMoneyNotSaved;  // one line: the balance is not on disk
    Engine::Link<Engine::SceneObject> uiGaugeProgress;
    Engine::Link<Engine::UiRect> rectPin01, rectPin02, rectPin03, rectPin04, rectPin05;
    Engine::Link<ResultController> ctlResult;
    // Runners 1 to 5, each with a CharacterMoveController; pin N follows runner N.
    Engine::Link<Engine::SceneObject> objPlayer01, objPlayer02, objPlayer03, objPlayer04,
        objPlayer05;
    Engine::Link<Engine::SceneObject> uiGoal;
    // Optional: counts a rise of the balance (a payout) up on the money display.
    Engine::Link<MoneyCountUp> ctlMoneyCountUp;
    std::string resultSe;  // played as the result screen comes in; empty: silent

    // --- gauge ----------------------------------------------------------------------------
    static constexpr float LaneLength = 246.0f;  // lane distance from start to goal
    static constexpr float GaugeWidth = 440.0f;
    static constexpr float GaugeLeft = -240.0f;
    static constexpr float PinY = 54.0f;
    // The anchored position of a pin for a runner at local z (not clamped).
    static glm::vec2 PinPosition(float z) {
        return {z / LaneLength * GaugeWidth + GaugeLeft, PinY};
    }

    // --- operations -----------------------------------------------------------------------
    // Shows the balance as plain decimal digits; with ctlMoneyCountUp, a rise over the
    // balance shown before climbs to it instead of appearing at once.
    void SetMoney(int value);
    // Shows the line under the balance while the balance could not be saved.
    void SetMoneySaved(bool saved);
    // The goal banner and the cheer (the player passing the goal line).
    void SetGoalText();
    // Fills result row `rank` for runner `lineColor`.
    void SetResultRankParts(int rank, int lineColor, const std::string& playerName);
    // Opens the result screen (with its fanfare) and starts its rows.
    void StartAnimationMain();
    // Resets the result screen for the next race.
    void InitResult();

protected:
    void Start() override;
    void Update() override;

private:
    // Waits until the object of field `obj` has switched itself off, one frame more, then runs
    // onFinish.
    Engine::Task WaitForDeactivation(Engine::Link<Engine::SceneObject> UiController::*obj,
                                     std::function<void()> onFinish);
    // The countdown has played: the race is on and every runner starts.
    void OnCountdownFinished();
    void UpdatePins();

    bool _pinReported[GameData::RunnerCount] =
        {};                          // a missing pin or runner is reported once, not every frame
    std::optional<int> _shownMoney;  // none until the first balance is shown
};

}  // namespace Game
