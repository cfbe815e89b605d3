/*
 * Fills the process-wide type registry one module at a time; a static flag set before the first
 * registration makes later calls return at once.
 */
#include "engine/EngineTypes.h"

#include "engine/io/SceneSwitch.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Instance();
    RegisterRenderTypes(r);
    RegisterPhysicsTypes(r);
    RegisterMotionTypes(r);
    RegisterUiTypes(r);
    RegisterAudioTypes(r);
    SceneSwitch::Register(r);
}

}  // namespace Engine
