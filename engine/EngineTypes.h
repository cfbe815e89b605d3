// Registration of every component type the engine provides. Call once at start-up, before
// loading a scene; a second call does nothing.
#pragma once

// One per module, called by RegisterEngineTypes.
#include "engine/audio/AudioTypes.h"
#include "engine/motion/MotionTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

void RegisterEngineTypes();

}  // namespace Engine
