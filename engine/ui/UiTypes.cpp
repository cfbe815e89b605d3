#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The ui module's component types.
void RegisterUiTypes(TypeRegistry& /*registry*/) {}

}  // namespace Engine
