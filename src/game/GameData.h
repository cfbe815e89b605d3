// The race's shared state: the state codes, the arrival counter, obstacles reached per runner,
// and the two tangle-cleared flags. The values are static, so every controller reads them
// without a link; the scene holds one GameData component, whose creation resets the state
// codes and the obstacle counts.
//
// Writers: the values change only through the transitions below, and each transition is the
// one place that writes the trace line of its change. Everyone else only reads.
//
// Frame order of the solution flags: the puzzle raises both flags in its per-frame hook (a
// "Debug" tap) or in a tween completion (the end of a carry); the player's runner watches
// the player's flag from a frame task; the HUD and the main controller lower them in their
// per-frame hooks. The puzzle runs at execution order 100, the HUD at 0 and the main
// controller at -10, so a flag raised in one frame is still up when that frame's tasks run,
// and is lowered only by the next frame's hooks. A consumer at an order above the puzzle's
// would lower a tap's flag before any frame task could see it.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class GameData : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- main state codes (GameState) ----------------------------------------------------
    static constexpr int StateNotStarted = 0;
    static constexpr int StateRaceLive = 100;         // runners may move, HUD and controllers react
    static constexpr int StateResultConfirmed = 120;  // leaving the race; nothing moves

    // --- sub-state codes within a live race (GameSubState) -------------------------------
    static constexpr int SubStateReady = 0;        // countdown not started
    static constexpr int SubStateCountdown = 10;   // countdown showing
    static constexpr int SubStateRacing = 20;      // runners move
    static constexpr int SubStatePlayerGoal = 50;  // the player's runner has finished

    static constexpr int RunnerCount = 5;
    static constexpr int PlayerNo = 2;  // the player's runner number

    // --- the values (read anywhere, written by the transitions) ---------------------------
    static inline int GameState = StateNotStarted;
    static inline int GameSubState = SubStateReady;
    // Runners arrived in this race; also the 0-based rank of the next arrival.
    static inline int RaceRank = 0;
    // Obstacles reached in this race, by runner number 0..4.
    static inline std::array<int, RunnerCount> TangleStartState{};
    static inline bool isTangleClearForUi = false;
    static inline bool isTangleClearForPlayer = false;

    // --- transitions of the race ----------------------------------------------------------
    // The end of a fade-in: the race is live and ready, the obstacle counts and the arrival
    // counter start again from zero. Traces "state".
    static void ArmRace();
    // Enters a sub-state code (countdown, racing, the player's goal). Traces "state".
    static void EnterSubState(int subState);
    // The player confirmed the result: nothing moves until the next ArmRace. Traces "state".
    static void ConfirmResult();
    // `runner` (0..4, checked by the caller) reached another obstacle; returns its count.
    // Traces "obstacle".
    static int ReachObstacle(int runner);
    // The standalone puzzle scene stands in for the player's runner: the obstacle count
    // from which the puzzle chooses its layout.
    static void SetPlayerObstacleCount(int count);
    // `runner` arrived at the goal; returns its 0-based rank, the next arrival gets the
    // next one. Traces "arrival".
    static int Arrive(int runner);

    // --- transitions of the solution flags ------------------------------------------------
    // The player's puzzle was solved (`by` says how): raises both flags. Traces
    // "puzzle_solved".
    static void RaiseSolution(std::string_view by);
    // The player's runner reached a board and starts watching: lowers its flag first, so
    // only a solution of this board lets it on.
    static void AwaitSolution();
    // The HUD's and the main controller's consumers: while the race is live and the flag is
    // up, lower it and return true.
    static bool TakeSolutionForUi();
    static bool TakeSolutionForPlayer();
    // The standalone puzzle scene consumes both, live race or not; true when either was up.
    static bool TakeSolution();

    // --- resets ---------------------------------------------------------------------------
    // Everything back to its value at the start of the process; traces nothing.
    static void Reset();

    // The stage number in the preference store ("StageCount"), 1 when none is stored.
    static int StageCount();
    // Stores it and saves the preference store at once.
    static void SetStageCount(int value);

    // Sound names of the game.
    static constexpr std::string_view TitleBgm = "Crazy_Fire";
    static constexpr std::string_view GameBgm = "GizaGiza";
    static constexpr std::string_view AwwwSe = "awww";
    static constexpr std::string_view CheerSe = "cheer";

protected:
    // The arrival counter and the flags survive a re-created component; the codes and the
    // obstacle counts do not. Traces "state".
    void Awake() override;

private:
    static void TraceStates();
};

// Preference-store keys.
struct SaveDataKey {
    static constexpr std::string_view StageCount = "StageCount";
};

}  // namespace Game
