// Registration of every component type the engine provides. Call once at start-up, before
// loading a scene; a second call does nothing.
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterEngineTypes();

// One per module, called by RegisterEngineTypes.
void RegisterRenderTypes(TypeRegistry& registry);
void RegisterPhysicsTypes(TypeRegistry& registry);
void RegisterMotionTypes(TypeRegistry& registry);
void RegisterUiTypes(TypeRegistry& registry);
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace Engine
