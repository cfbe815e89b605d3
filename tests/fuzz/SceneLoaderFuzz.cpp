// Scene files with every component type of the engine and the game registered, and the
// fixtures' templates to instance. A file that loads is also activated, so that the fields
// it set meet the components' creation hooks.
#include <string_view>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "fuzz/FuzzTargets.h"
#include "src/GameTypes.h"

namespace Fuzz {

int SceneLoader(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        Engine::RegisterEngineTypes();
        Game::RegisterGameTypes();
        return true;
    }();
    (void)registered;
    Engine::Content::SetRoot(TR_FIXTURES_DIR "/content");
    Engine::World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        world.ActivateScene(Engine::SceneLoader::StageText(world, text, "fuzz.json"));
    } catch (const Engine::SceneLoadError&) {
        // Refused with a message: what the loader promises. Anything else escapes and counts.
    }
    return 0;
}

}  // namespace Fuzz
