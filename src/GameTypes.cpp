#include "src/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace Game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace Game
