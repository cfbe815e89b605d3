/*
 * Changes the race's static state through small transitions, most of which also write a trace
 * line. A race goes from ArmRace through EnterSubState, ReachObstacle and Arrive to ConfirmResult,
 * which leaves the sub-state as it was. RaiseSolution puts both solution flags up together, but
 * the HUD and the main controller each take down their own, so neither uses up the other's. The
 * stage number is kept in the preference store instead of in a static.
 */
#include "src/game/GameData.h"

#include <cstddef>

#include "engine/io/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"

namespace Game {

void GameData::TraceStates() {
    Engine::Trace::Write("state", {{"GameState", GameState}, {"GameSubState", GameSubState}});
}

// --- the race ---------------------------------------------------------------------------------

void GameData::ArmRace() {
    GameState = StateRaceLive;
    GameSubState = SubStateReady;
    TangleStartState = {};
    RaceRank = 0;
    TraceStates();
}

void GameData::EnterSubState(int subState) {
    GameSubState = subState;
    TraceStates();
}

void GameData::ConfirmResult() {
    GameState = StateResultConfirmed;
    TraceStates();
}

int GameData::ReachObstacle(int runner) {
    // Counts first and returns afterwards: from a cleared array, a runner's first obstacle gives
    // 1.
    const int count = ++TangleStartState[static_cast<std::size_t>(runner)];
    Engine::Trace::Write("obstacle", {{"runner", runner}, {"count", count}});
    return count;
}

void GameData::SetPlayerObstacleCount(int count) {
    TangleStartState[PlayerNo] = count;
}

int GameData::Arrive(int runner) {
    Engine::Trace::Write("arrival", {{"runner", runner}, {"rank", RaceRank}});
    // Returns the old value and then moves on: the first arrival gets rank 0, as traced above, and
    // leaves 1 for the next.
    return RaceRank++;
}

// --- the solution flags -----------------------------------------------------------------------

void GameData::RaiseSolution(std::string_view by) {
    isTangleClearForUi = true;
    isTangleClearForPlayer = true;
    Engine::Trace::Write("puzzle_solved", {{"by", by}});
}

void GameData::AwaitSolution() {
    isTangleClearForPlayer = false;
}

namespace {
// Lowers the caller's own flag through the reference. Outside a live race a raised flag is left
// up, not used up.
bool TakeWhileLive(bool& flag) {
    if (GameData::GameState != GameData::StateRaceLive || !flag) return false;
    flag = false;
    return true;
}
}  // namespace

bool GameData::TakeSolutionForUi() {
    return TakeWhileLive(isTangleClearForUi);
}

bool GameData::TakeSolutionForPlayer() {
    return TakeWhileLive(isTangleClearForPlayer);
}

bool GameData::TakeSolution() {
    // Read before both flags are lowered, or the result would always be false.
    const bool raised = isTangleClearForUi || isTangleClearForPlayer;
    isTangleClearForUi = isTangleClearForPlayer = false;
    return raised;
}

// --- resets -----------------------------------------------------------------------------------

void GameData::Reset() {
    GameState = StateNotStarted;
    GameSubState = SubStateReady;
    RaceRank = 0;
    TangleStartState = {};
    isTangleClearForUi = false;
    isTangleClearForPlayer = false;
}

void GameData::Awake() {
    GameState = StateNotStarted;
    GameSubState = SubStateReady;
    TangleStartState = {};
    TraceStates();
}

// --- the preference store ---------------------------------------------------------------------

int GameData::StageCount() {
    return Engine::Prefs::GetInt(SaveDataKey::StageCount, 1);
}

void GameData::SetStageCount(int value) {
    Engine::Prefs::SetInt(SaveDataKey::StageCount, value);
    Engine::Prefs::Save();
}

// --- registration --------------------------------------------------------------------------------

void GameData::Register(Engine::TypeRegistry& r) {
    r.Register<GameData>("Game.GameData");
}

}  // namespace Game
