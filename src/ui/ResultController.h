// The result screen: when the player's runner arrives its entrance plays and the rows enter
// one after another, 0.5 s apart, in arrival order; later arrivals enter as they come. It
// shows the payout for the player's rank, and its button pays it out (locked for 1 s after
// a tap), ends the race and asks the main controller to fade to the next one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"
#include "engine/motion/Animator.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class GameMainController;
class ResultRankPartsController;

class ResultController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<Engine::Animator> animatorUiResult;
    Engine::Link<Engine::TextLabel> txtNumMoney;                              // the payout
    std::vector<Engine::Link<ResultRankPartsController>> ctlResultRankParts;  // by rank
    Engine::Link<GameMainController> ctlGameMain;

    // --- timings and payout ---------------------------------------------------------------
    static constexpr float RowInterval = 0.5f;  // seconds between row entrances
    static constexpr float ButtonLock = 1.0f;   // seconds the button stays locked after a tap
    // Money for the player's rank 0..4; -1 for any other rank.
    static int Payout(int rank);

    // --- operations -----------------------------------------------------------------------
    // Hidden and reset for the next race: the screen and every row back to their start, and
    // no row entrance of this race left to come.
    void InitAnimator();
    // Plays the screen's entrance; every row starts hidden.
    void StartAnimationMain();
    // Starts the rows' entrance sequence: rows 0 to the last filled one, 0.5 s apart.
    void StartAnimationParts();
    // Fills row `rank` with runner `lineColor`; the player's row (lineColor 2) sets the
    // payout. A rank with no row is refused with an error.
    void SetRankParts(int rank, int lineColor, const std::string& playerName);
    // The button: pays out, ends the race and fades to the next one.
    void OnClickButton();

    // --- state (tests) --------------------------------------------------------------------
    int RankNum() const { return rankNum; }
    int MoneyNum() const { return moneyNum; }
    bool IsResultAnimation() const { return isResultAnimation; }

private:
    // The pay moment, once per confirmed result: adds this race's payout to the balance and
    // returns the new one. A balance that cannot be saved stays paid in memory.
    int PayOut();
    ResultRankPartsController* Row(int rank, const char* use);
    Engine::Task EnterRows();
    Engine::Task EnterLateRow(int rank);
    Engine::Task ReArmButton();

    int rankNum = 0;
    int moneyNum = 0;
    bool isResultAnimation = false;
    bool isDisableFlg = false;
    Engine::TaskHandle _rowsTask;
    std::vector<Engine::TaskHandle> _lateRowTasks;
};

}  // namespace Game
