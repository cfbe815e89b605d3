// A world with input and UI systems, a screen-space canvas at the default screen (720 x 1280,
// UI units are pixels) and a paged view built in code: a view rectangle centred on the screen
// with a scroll rect and the view on it, a content rectangle and panels with images. The
// pointer goes through the real input queue, one event a frame.
#pragma once

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "src/GameTypes.h"
#include "src/ui/scrollsnap/PanorellCustom.h"
#include "support/WorldFixture.h"

namespace ScrollSnapTest {

using Fwk::Core::PanorellCustom;

constexpr glm::vec2 ScreenCentre{360.0f, 640.0f};

// Counts the view's events and callbacks in the order they came.
struct EventLog {
    std::vector<std::string> calls;
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name ? 1 : 0;
        return n;
    }
    void Watch(PanorellCustom& view) {
        view.onPanelChanged.AddListener([this] { calls.push_back("changed"); });
        view.onPanelChanging.AddListener([this] { calls.push_back("changing"); });
        view.onPanelSelected.AddListener([this] { calls.push_back("selected"); });
        view.onPanelSelecting.AddListener([this] { calls.push_back("selecting"); });
        view.OnPanelSelectedCallback = [this](int from, int to) {
            calls.push_back("callback " + std::to_string(from) + ">" + std::to_string(to));
        };
    }
};

class ScrollSnapFixture : public TestSupport::WorldFixture {
protected:
    ScrollSnapFixture() {
        Engine::RegisterEngineTypes();
        Game::RegisterGameTypes();
        loop.AddSystem(input);
        loop.AddSystem(ui);
        canvasObject = &Make("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
    }
    ~ScrollSnapFixture() override {
        loop.RemoveSystem(ui);
        loop.RemoveSystem(input);
        Engine::Input::Reset();
    }

    // A view of this size at the screen's centre with `panels` panels named "Panel0"...;
    // not set up until the next frame (set the view's fields before it).
    PanorellCustom& MakeView(glm::vec2 viewSize, int panels) {
        viewObject = &Make("View", canvasObject);
        auto& rect = viewObject->AddComponent<Engine::UiRect>();
        rect.SetSizeDelta(viewSize);
        viewObject->AddComponent<Engine::UiImage>().color = {0.1f, 0.1f, 0.1f, 1.0f};
        viewObject->AddComponent<Engine::RectMask>();
        scroll = &viewObject->AddComponent<Engine::ScrollRect>();
        content = &Make("Content", viewObject).AddComponent<Engine::UiRect>();
        scroll->content = content;
        for (int i = 0; i < panels; ++i) MakePanel("Panel" + std::to_string(i), content);
        view = &viewObject->AddComponent<PanorellCustom>();
        return *view;
    }
    Engine::SceneObject& MakePanel(const std::string& name, Engine::UiRect* parent = nullptr) {
        Engine::SceneObject& panel = Make(name, parent ? &parent->Owner() : canvasObject);
        panel.AddComponent<Engine::UiRect>().SetSizeDelta({50, 50});
        panel.AddComponent<Engine::UiImage>();
        return panel;
    }
    Engine::SceneObject& Panel(int i) const {
        return content->GetTransform().Child(static_cast<std::size_t>(i))->Owner();
    }
    Engine::UiRect& PanelRect(int i) const { return *Engine::UiRect::Of(Panel(i)); }
    // The panel's centre on the screen minus the viewport's (true geometry).
    glm::vec2 ScreenOffset(int i) const { return Centre(PanelRect(i)) - Centre(view->Viewport()); }
    static glm::vec2 Centre(const Engine::UiRect& r) {
        const auto c = r.WorldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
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
    // Press, move in equal steps (one a frame), hold still for some frames, release.
    void Swipe(glm::vec2 from, glm::vec2 to, int steps, int holdFrames = 0) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
        Frames(holdFrames);
        Release(to);
    }

    Engine::InputSystem input;
    Engine::UiSystem ui;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::SceneObject* viewObject = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Engine::UiRect* content = nullptr;
    PanorellCustom* view = nullptr;
};

}  // namespace ScrollSnapTest
