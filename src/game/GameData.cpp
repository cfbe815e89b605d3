#include "src/game/GameData.h"

#include "engine/io/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"

namespace Game {

void GameData::TraceStates() {
    Engine::Trace::Write("state", {{"GameState", GameState}, {"GameSubState", GameSubState}});
}

int GameData::StageCount() {
    return Engine::Prefs::GetInt(SaveDataKey::StageCount, 1);
}

void GameData::SetStageCount(int value) {
    Engine::Prefs::SetInt(SaveDataKey::StageCount, value);
    Engine::Prefs::Save();
}

// The arrival counter and the flags survive a re-created component; the codes do not.
void GameData::Awake() {
    GameState = StateNotStarted;
    GameSubState = SubStateReady;
    TangleStartState = {};
    TraceStates();
}

// --- registration --------------------------------------------------------------------------------

void GameData::Register(Engine::TypeRegistry& r) {
    r.Register<GameData>("Game.GameData");
}

}  // namespace Game
