#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The motion module's component types.
void RegisterMotionTypes(TypeRegistry& /*registry*/) {}

}  // namespace Engine
