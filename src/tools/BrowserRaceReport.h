// What the browser page's hook shows of the race, for the page and tools/test-web: the state
// codes, the arrivals, the balance shown and the one stored, as one line of JSON handed on
// after each frame's late update in which it changed. The browser build wires it to the page
// (src/main.cpp); the line's bytes are what the page's readers expect.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Link.h"
#include "engine/loop/FrameLoop.h"

namespace Game {

class MoneyController;

class BrowserRaceReport : public Engine::FrameSystem {
public:
    using Publish = std::function<void(const std::string& json)>;
    explicit BrowserRaceReport(Publish publish);

    // The line for the race as it stands: -1 for the balance while the scene has no money
    // controller, 0 for the stored one while no preference store is open.
    std::string Line();

    void AfterLateUpdate() override;

private:
    Publish _publish;
    Engine::Link<MoneyController> _money;
    std::string _last;
};

}  // namespace Game
