// Registration of the ui module's component types (engine/EngineTypes.h registers all).
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace Engine
