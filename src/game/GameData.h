// The race's shared state: the state codes, the arrival counter, obstacles reached per runner,
// and the two tangle-cleared flags. The values are static; the scene holds one GameData
// component, whose creation resets the state codes and the obstacle counts.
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

    static inline int GameState = StateNotStarted;
    static inline int GameSubState = SubStateReady;
    // Runners arrived in this race; also the 0-based rank of the next arrival.
    static inline int RaceRank = 0;
    // Obstacles reached in this race, by runner number 0..4.
    static inline std::array<int, RunnerCount> TangleStartState{};
    static inline bool isTangleClearForUi = false;
    static inline bool isTangleClearForPlayer = false;

    // Writes the state codes to the trace ("state"); called wherever they are set.
    static void TraceStates();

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
    void Awake() override;
};

// Preference-store keys.
struct SaveDataKey {
    static constexpr std::string_view StageCount = "StageCount";
};

}  // namespace Game
