// The part buttons and toggles share: a clickable switch, and tints of a target graphic for
// the normal, pressed and not-clickable states. A component base; the target graphic is a
// link (by default the graphic on the same object). Tints multiply the graphic's colour at
// drawing and never change the colour itself.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class TypeRegistry;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // --- fields (scene-set) ---------------------------------------------------------------
    Link<Graphic> targetGraphic;  // none: the graphic on this object
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // A widget that is not clickable ignores the pointer (it still blocks what lies beneath).
    bool IsClickable() const { return _clickable; }
    void SetClickable(bool clickable);
    // The pointer went down on it and has not been released (or taken by a drag) yet.
    bool IsPressed() const { return _pressed; }
    // Active, enabled and clickable.
    bool CanBeUsed() const { return _clickable && IsActiveAndEnabled(); }

    void OnPointerDown(UiPointerEvent& event) override;
    void OnPointerUp(UiPointerEvent& event) override;

    static void Register(TypeRegistry& registry);

protected:
    Selectable() = default;  // a base: scenes use buttons and toggles
    void Awake() override { ApplyTint(); }
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void ApplyTint();

private:
    bool _clickable = true;
    bool _pressed = false;
};

}  // namespace Engine
