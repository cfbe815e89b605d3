// Registration of the render module's component types (engine/EngineTypes.h registers all).
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace Engine
