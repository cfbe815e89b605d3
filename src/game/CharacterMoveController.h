// One runner of the race, the player's or a CPU's: runs a fixed distance each frame while the
// race is on, stops in every trigger volume but the goal line, counts the obstacles it
// reaches, waits at a board until the board opens (the player's runner for the solved puzzle
// and 2 s more, a CPU runner 14 to 20 s), and at the goal waves and takes the next rank.
// Leaving a board's volume (its opening animation moves it away) sets the runner running.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"
#include "engine/motion/Animator.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class GameMainController;
class UiController;

class CharacterMoveController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // --- scene-set ------------------------------------------------------------------------
    std::string playerName;  // shown on the result screen and by the name label
    bool isPlayer = false;
    int playerNo = 0;              // 0..4: obstacle counter and result row colour
    glm::vec3 initPosition{0.0f};  // start, world coordinates
    Engine::Link<GameMainController> ctlGameMain;
    Engine::Link<UiController> ctlUi;

    // --- distances and waits --------------------------------------------------------------
    static constexpr float RunStep = 0.5f;  // units per frame along the runner's forward axis
    static constexpr float PlayerBoardWait = 2.0f;  // after the solved puzzle, seconds
    static constexpr float CpuBoardWaitMin = 14.0f;
    static constexpr float CpuBoardWaitMax = 20.0f;

    // --- operations -----------------------------------------------------------------------
    // Back to the start: standing at initPosition, unrotated, no obstacle remembered, and no
    // board wait of this runner left running (its only frame tasks are board waits).
    void Init();
    // Running: the "isRunning" flag and RunStep per frame.
    void SetWalkingAnimation();
    // Standing: every flag off, no speed.
    void SetNoneAnimation();

    // --- state (read by the name label, the HUD and tests) --------------------------------
    glm::vec3 MoveAmount() const { return _playerMoveAmount; }

    // The animator flags by animation number 1..8; 0 sets none.
    static constexpr std::string_view AnimatorFlags[] = {
        "isRunning",       "isWalking",        "isDead",   "isKicking",
        "isPunching_Left", "isPunching_Right", "isWaving", "isTexting"};
    static constexpr int AnimationNone = 0;
    static constexpr int AnimationRunning = 1;
    static constexpr int AnimationWaving = 7;

protected:
    void Start() override { Init(); }
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    // Trigger entry: handles the volume entered.
    void SetNoneAnimation(Engine::SceneObject& obj);
    void SetAnimator(int no);
    void PlayerProcess(int animeNo, Engine::SceneObject& obj);
    void CpuProcess(int animeNo, Engine::SceneObject& obj);
    Engine::Task WaitTangleClear(Engine::Link<Engine::SceneObject> obj);
    Engine::Task WaitBoardClear(float waitTime, Engine::Link<Engine::SceneObject> obj);

    Engine::Link<Engine::Animator> _animePlayer;
    glm::vec3 _playerMoveAmount{0.0f};
    std::string _hitObjParentName;
    Engine::TaskHandle _coroutine;  // the latest board wait that opens a board
};

}  // namespace Game
