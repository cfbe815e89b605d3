#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The physics module's component types.
void RegisterPhysicsTypes(TypeRegistry& /*registry*/) {}

}  // namespace Engine
