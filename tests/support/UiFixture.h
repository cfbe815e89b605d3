// A world with input and UI systems, a screen-space canvas at the default screen (720 x 1280,
// reference resolution the same, so UI units are pixels), and helpers to build rectangles
// and to drive the pointer through the real input queue.
#pragma once

#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldFixture.h"

namespace UiTest {

// A behaviour with operations for event listeners: each call is written down.
class Pinger : public Engine::Behaviour {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("ping"); }
    void Pong() { calls.push_back("pong"); }
    void Fail() { throw std::runtime_error("pinger broke"); }

    static void Register() {
        if (Engine::TypeRegistry::Instance().Find("Test.Pinger")) return;
        Engine::TypeRegistry::Instance()
            .Register<Pinger>("Test.Pinger")
            .Operation("Ping", &Pinger::Ping)
            .Operation("Pong", &Pinger::Pong)
            .Operation("Fail", &Pinger::Fail);
    }
};

struct RectSpec {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{100.0f}, position{0.0f};
};

class UiFixture : public TestSupport::WorldFixture {
protected:
    UiFixture() {
        Engine::RegisterEngineTypes();
        Pinger::Register();
        loop.AddSystem(input);
        loop.AddSystem(ui);
        canvasObject = &Make("Canvas");
        canvas = &canvasObject->AddComponent<Engine::Canvas>();
    }
    ~UiFixture() override {
        loop.RemoveSystem(ui);
        loop.RemoveSystem(input);
    }

    Engine::UiRect& MakeRect(const std::string& name, Engine::SceneObject* parent,
                             const RectSpec& spec = {}) {
        Engine::SceneObject& o = Make(name, parent ? parent : canvasObject);
        auto& r = o.AddComponent<Engine::UiRect>();
        r.SetAnchors(spec.anchorMin, spec.anchorMax);
        r.SetPivot(spec.pivot);
        r.SetSizeDelta(spec.sizeDelta);
        r.SetAnchoredPosition(spec.position);
        return r;
    }
    // A solid image of this size centred at a point of the screen (canvas units = pixels).
    Engine::UiImage& MakeImage(const std::string& name, Engine::SceneObject* parent,
                               glm::vec2 center, glm::vec2 size) {
        Engine::SceneObject* p = parent ? parent : canvasObject;
        const glm::vec2 origin = p == canvasObject ? glm::vec2(360.0f, 640.0f) : glm::vec2(0.0f);
        Engine::UiRect& r = MakeRect(name, p, {.sizeDelta = size, .position = center - origin});
        return r.Owner().AddComponent<Engine::UiImage>();
    }

    // --- pointer, through Input (each event is seen in the next frame) ---------------------
    void Press(glm::vec2 at) {
        Engine::Input::Queue({Engine::PointerEvent::Kind::Press, at});
        Frame();
    }
    void MoveTo(glm::vec2 at) {
        Engine::Input::Queue({Engine::PointerEvent::Kind::Move, at});
        Frame();
    }
    void Release(glm::vec2 at) {
        Engine::Input::Queue({Engine::PointerEvent::Kind::Release, at});
        Frame();
    }
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }
    // Press, move in equal steps (one a frame), release.
    void Drag(glm::vec2 from, glm::vec2 to, int steps, bool release = true) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
        if (release) Release(to);
    }

    Engine::InputSystem input;
    Engine::UiSystem ui;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace UiTest
