/*
 * Keeps a clickable flag and a pressed flag, and after a change to either works out the target
 * graphic's tint afresh from both, so the tint depends on no earlier one.
 */
#include "engine/ui/Selectable.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void Selectable::Register(TypeRegistry& registry) {
    registry.Register<Selectable>("Engine.Selectable")
        .Field("clickable", &Selectable::_clickable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Optional()
        .Field("normalTint", &Selectable::normalTint)
        .Field("pressedTint", &Selectable::pressedTint)
        .Field("disabledTint", &Selectable::disabledTint);
}

void Selectable::SetClickable(bool clickable) {
    if (_clickable == clickable) return;
    _clickable = clickable;
    // Ends a press in progress, so that switching back on before the release shows the normal
    // tint.
    if (!clickable) _pressed = false;
    ApplyTint();
}

void Selectable::OnPointerDown(UiPointerEvent&) {
    if (!CanBeUsed()) return;
    _pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(UiPointerEvent&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.TryGet();
    if (!g) g = GetComponent<Graphic>();
    if (!g) return;
    // Not clickable wins over pressed.
    g->SetTint(!_clickable ? disabledTint : _pressed ? pressedTint : normalTint);
}

}  // namespace Engine
