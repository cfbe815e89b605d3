// Registration of the physics module's component types (engine/EngineTypes.h registers all).
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace Engine
