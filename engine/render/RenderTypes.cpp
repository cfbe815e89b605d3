#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The render module's component types.
void RegisterRenderTypes(TypeRegistry& /*registry*/) {}

}  // namespace Engine
