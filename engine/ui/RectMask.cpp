/*
 * Registers the mask component under its name, without any fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RectMask::Register(TypeRegistry& registry) {
    registry.Register<RectMask>("Engine.RectMask");
}

}  // namespace Engine
