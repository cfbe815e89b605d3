/*
 * Sinks the button's face on pointer down and raises it on pointer up or when the component is
 * disabled. _down ties the two together: it is set only when a face was moved, and Release acts
 * only while it is set, so _restPosition is always saved before it is used.
 */
#include "src/ui/ButtonPress.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/ui/EffectSound.h"
#include "src/util/SceneLinks.h"

namespace Game {

void ButtonPress::OnPointerDown(Engine::UiPointerEvent&) {
    // A locked or switched-off button neither sinks nor clicks.
    const Engine::Button* button = Owner().GetComponent<Engine::Button>();
    // A second press while held must not get through: with a face resting at y 0 and a depth of
    // 10, it would save -10 as the rest position.
    if (_down || (button && !button->CanBeUsed())) return;
    Engine::UiRect* face = Fwk::Utility::Report(*this, &ButtonPress::rectFace);
    if (face) {
        _restPosition = face->AnchoredPosition();
        face->SetAnchoredPosition(_restPosition - glm::vec2(0.0f, pressDepth));
    }
    // Without a face the press still sounds, but there is nothing for Release to put back.
    _down = face != nullptr;
    PlayEffect(*this, seName, volume);
}

void ButtonPress::OnPointerUp(Engine::UiPointerEvent&) {
    Release();
}

void ButtonPress::OnDisable() {
    Release();
}

void ButtonPress::Release() {
    if (!_down) return;
    _down = false;
    // The link is asked again because the face may have gone since the press.
    if (Engine::UiRect* face = rectFace.TryGet()) face->SetAnchoredPosition(_restPosition);
}

// --- registration --------------------------------------------------------------------------------

void ButtonPress::Register(Engine::TypeRegistry& r) {
    r.Register<ButtonPress>("Game.ButtonPress")
        .Field("rectFace", &ButtonPress::rectFace)
        .Field("pressDepth", &ButtonPress::pressDepth)
        .Field("seName", &ButtonPress::seName)
        .Field("volume", &ButtonPress::volume);
}

}  // namespace Game
