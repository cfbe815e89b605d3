// The race scene's main controller: once start-up is complete it shows the balance and fades
// the scene in, arms each race when the fade has finished, brings the tangle board to the
// player and takes it away after a solution, routes money to the balance and the HUD, and
// after a confirmed result fades out, resets runners, lane boards and result screen under
// the dark screen and fades in to the next race.
//
// Frame order: it lowers the player's solution flag at execution order -10, below the
// puzzle's; the rule is stated with the flags, in GameData.h.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class BoardColumnController;
class BoardController;
class CharacterMoveController;
class FadeController;
class MoneyController;
class UiController;

class GameMainController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    Engine::Link<FadeController> ctlFade;
    Engine::Link<UiController> ctlUi;
    Engine::Link<MoneyController> ctlMoney;
    Engine::Link<Engine::SceneObject> objBoardGame;  // carries a BoardController
    std::vector<Engine::Link<CharacterMoveController>> ctlCharacterMoves;
    std::vector<Engine::Link<BoardColumnController>> ctlBoardColumns;

    static constexpr int UpdateOrder = -10;        // before the puzzle controller (100)
    static constexpr float FadeInDelay = 0.5f;     // after a fade-out request
    static constexpr float HideBoardDelay = 1.5f;  // after the solution is seen
    static constexpr float MusicVolume = 0.5f;

    // --- operations (also by name: "FadeIn", "HideTangleGame") ----------------------------
    // Requests a fade-in and starts the race once it has finished; after a finished race
    // the scene is reset first, while the screen is still dark.
    void FadeIn();
    // Requests a fade-out and, 0.5 s later, the fade-in to the next race.
    void FadeOut();
    // Brings the tangle board in front of the player's camera.
    void ShowTangleGame();
    // Takes the board away.
    void HideTangleGame();
    // Adds value to the balance, shows the new balance on the HUD (with a line while it could
    // not be saved) and returns it. A failed save does not throw: the caller's step goes on.
    int UpdateMoney(int value);

protected:
    void Start() override;
    void Update() override;

private:
    void Init();
    Engine::Task IsInitialized();
    Engine::Task WaitFadeToInit();
    void ResetRace();
    BoardController& Board(Engine::SceneObject& board) const;
};

}  // namespace Game
