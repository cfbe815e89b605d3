/*
 * Calls the static Register of each ui component type on one registry, in a fixed order.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Engine {

// The ui module's component types; bases before the types that build on them.
void RegisterUiTypes(TypeRegistry& registry) {
    UiRect::Register(registry);
    Canvas::Register(registry);
    RectMask::Register(registry);
    // Graphic stands before UiImage and TextLabel, and Selectable before Button and Toggle; a new
    // type goes below the one it builds on.
    Graphic::Register(registry);
    UiImage::Register(registry);
    TextLabel::Register(registry);
    Selectable::Register(registry);
    Button::Register(registry);
    Toggle::Register(registry);
    ScrollRect::Register(registry);
}

}  // namespace Engine
