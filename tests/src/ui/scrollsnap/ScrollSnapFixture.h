// The UI fixture's world, canvas and pointer (UI units are pixels of the 720 x 1280 screen)
// with a paged view built in code: a view rectangle centred on the screen with a scroll rect
// and the view on it, a content rectangle and panels with images.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "src/GameTypes.h"
#include "src/ui/scrollsnap/PanorellCustom.h"
#include "support/UiFixture.h"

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

class ScrollSnapFixture : public UiTest::UiFixture {
protected:
    ScrollSnapFixture() { Game::RegisterGameTypes(); }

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

    // Press, move in equal steps (one a frame), hold still for some frames, release.
    void Swipe(glm::vec2 from, glm::vec2 to, int steps, int holdFrames = 0) {
        Drag(from, to, steps, false);
        Frames(holdFrames);
        Release(to);
    }
    // A row of toggles under one parent, for pagination.
    Engine::SceneObject& MakeDots(int count, std::vector<Engine::Toggle*>* toggles = nullptr) {
        Engine::SceneObject& dots = Make("Dots", canvasObject);
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject& dot = MakePanel("Dot" + std::to_string(i));
            dot.GetTransform().SetParent(&dots.GetTransform());
            Engine::Toggle& toggle = dot.AddComponent<Engine::Toggle>();
            if (toggles) toggles->push_back(&toggle);
        }
        return dots;
    }

    Engine::SceneObject* viewObject = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Engine::UiRect* content = nullptr;
    PanorellCustom* view = nullptr;
};

}  // namespace ScrollSnapTest
