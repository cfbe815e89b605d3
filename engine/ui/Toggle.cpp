/*
 * Holds an on/off state, mirrors it in the check mark's tint and raises an event when it changes;
 * taps and scene operations both go through SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void Toggle::Register(TypeRegistry& registry) {
    registry.Register<Toggle>("Engine.Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::_isOn)
        .Field("checkMark", &Toggle::checkMark)
        .Optional()
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("Flip", &Toggle::Flip)
        .Operation("TurnOn", &Toggle::TurnOn)
        .Operation("TurnOff", &Toggle::TurnOff);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowCheckMark();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckMark();
}

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    // State and check mark change before the event, so a listener sees the new state, and one that
    // sets it again stops at the test above.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheckMark();
}

void Toggle::OnPointerClick(UiPointerEvent&) {
    if (CanBeUsed()) SetIsOn(!_isOn);
}

void Toggle::ShowCheckMark() {
    if (Graphic* g = checkMark.TryGet()) {
        Color tint = g->Tint();
        // Only the alpha switches; the tint's colour is kept.
        tint.a = _isOn ? 1.0f : 0.0f;
        g->SetTint(tint);
    }
}

}  // namespace Engine
