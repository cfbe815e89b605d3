#include "engine/motion/MotionTypes.h"

#include "engine/motion/Animator.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// The motion module's component types.
void RegisterMotionTypes(TypeRegistry& registry) {
    registry.Register<Animator>("Engine.Animator").Field("controller", &Animator::controller);
}

}  // namespace Engine
