#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The audio module's component types.
void RegisterAudioTypes(TypeRegistry& /*registry*/) {}

}  // namespace Engine
