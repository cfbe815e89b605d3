// Buttons: raise their click event when tapped (pressed and released on them without a drag
// taking the pointer away), while clickable. A Selectable component; it owns its event.
//
// Scene file: {"type": "Engine.Button", "onClick": [{"target": {"ref": "Result"},
//              "component": "Game.ResultController", "operation": "OnClickButton"}]}
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Raises the click as a tap would (nothing when the button cannot be used).
    void Click();
    void OnPointerClick(UiPointerEvent& event) override;

    static void Register(TypeRegistry& registry);
};

}  // namespace Engine
