// Toggles: an on/off state that taps flip while clickable, shown by a check mark graphic
// (drawn only while on). The value-changed event is raised on every change of the state,
// by a tap or by code, with the new state; setting the state it already has raises nothing.
// A Selectable component; it owns its event, the check mark is a link.
//
// Scene file: {"type": "Engine.Toggle", "isOn": true, "checkMark": {"ref": "Toggle/Check"},
//              "onValueChanged": [...]}
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // --- fields (scene-set) ---------------------------------------------------------------
    Link<Graphic> checkMark;  // use a graphic other than the target graphic
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    // Changes the state without raising the event.
    void SetIsOnWithoutNotify(bool on);
    // For scene events: "Flip", "TurnOn", "TurnOff" (raise the event as SetIsOn does).
    void Flip() { SetIsOn(!_isOn); }
    void TurnOn() { SetIsOn(true); }
    void TurnOff() { SetIsOn(false); }

    void OnPointerClick(UiPointerEvent& event) override;

    static void Register(TypeRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowCheckMark();
    bool _isOn = false;
};

}  // namespace Engine
