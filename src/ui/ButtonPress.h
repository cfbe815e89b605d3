// The pressed look and sound of a raised button: while the pointer holds it, the button's face
// sinks onto its base; the press clicks. Sits beside an Engine.Button on the same object.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class ButtonPress : public Engine::Behaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<Engine::UiRect> rectFace;  // moves down by pressDepth UI units while held
    float pressDepth = 10.0f;
    std::string seName;  // played at the press; empty: silent
    float volume = 1.0f;

    void OnPointerDown(Engine::UiPointerEvent& event) override;
    void OnPointerUp(Engine::UiPointerEvent& event) override;

    bool IsDown() const { return _down; }

protected:
    void OnDisable() override;

private:
    void Release();

    bool _down = false;
    glm::vec2 _restPosition{0.0f};
};

}  // namespace Game
