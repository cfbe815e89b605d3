// The race on the content's HUD template for the HUD's tests: five runners side by side, number
// 2 the player's, as the HUD's pins expect them.
#pragma once

#include <string>

#include "src/ui/UiController.h"
#include "support/RaceFixture.h"
#include "support/RaceScene.h"

namespace TestSupport {

class HudRaceFixture : public RaceFixture {
protected:
    // Loads the race and runs its first frame.
    void LoadRace() {
        RaceScene s;
        for (int i = 0; i < 5; ++i)
            s.Runner("Runner" + std::to_string(i), -6.0f + 3 * i, 0, i, i == 2);
        LoadText(s.Text());
        Frame();
    }
    Game::UiController& Hud() { return Get<Game::UiController>("Canvas"); }
};

}  // namespace TestSupport
