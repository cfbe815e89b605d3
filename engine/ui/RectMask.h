// Rectangle masks: the graphics below the mask's object are cut to its rectangle, when drawn
// and when hit by the pointer (a scroll rect's viewport). A component on an object with a
// UiRect; no fields. A turned rectangle masks with the screen rectangle around it.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class TypeRegistry;

class RectMask : public Component {
public:
    static void Register(TypeRegistry& registry);
};

}  // namespace Engine
