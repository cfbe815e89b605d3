#include "src/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"

namespace Game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    r.Register<GameData>("Game.GameData");
    r.Register<MoneyController>("Game.MoneyController").Field("money", &MoneyController::money);
}

}  // namespace Game
