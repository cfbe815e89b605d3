// Registration of the motion module's component types (engine/EngineTypes.h registers all).
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterMotionTypes(TypeRegistry& registry);

}  // namespace Engine
