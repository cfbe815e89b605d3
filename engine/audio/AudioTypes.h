// Registration of the audio module's component types (engine/EngineTypes.h registers all).
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace Engine
