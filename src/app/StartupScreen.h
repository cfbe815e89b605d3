// Drives the start-up scene: starts the music, waits until start-up is complete, shows the
// stored balance and fades the screen in. The race's main controller takes this role once
// the race scene exists.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"
#include "engine/ui/TextLabel.h"
#include "src/game/MoneyController.h"
#include "src/ui/FadeController.h"

namespace Game {

class StartupScreen : public Engine::Behaviour {
public:
    Engine::Link<FadeController> ctlFade;
    Engine::Link<MoneyController> ctlMoney;
    Engine::Link<Engine::TextLabel> txtMoney;  // optional

    // True once the fade-in has been requested.
    bool IsShown() const { return _shown; }

protected:
    void Start() override;

private:
    Engine::Task WaitForStartUp();
    bool _shown = false;
};

}  // namespace Game
