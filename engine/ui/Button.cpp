/*
 * Raises onClick for taps and for calls from code alike: OnPointerClick goes through Click, so
 * CanBeUsed gates both.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void Button::Register(TypeRegistry& registry) {
    registry.Register<Button>("Engine.Button")
        .Base<Selectable>()
        .Field("onClick", &Button::onClick);
}

void Button::Click() {
    if (CanBeUsed()) onClick.Invoke();
}

void Button::OnPointerClick(UiPointerEvent&) {
    Click();
}

}  // namespace Engine
