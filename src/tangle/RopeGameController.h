// The tangle puzzle: taps on its pieces become short tweened moves, and the end of every
// carry tests whether the tracked pieces stand in left-to-right order. A solution raises
// both tangle-cleared flags of GameData, plays "excellent" and locks taps for 1.6 s.
// The scene owns the pieces, the camera and the list entries; the controller only links them.
//
// Content contract:
// - a piece whose name contains "Button" is lifted, carried and put back; a name must not
//   contain another piece's name, or a tap on one also puts the other back;
// - an object whose name contains "Cube" is a slot to carry a lifted piece to (its world x);
// - an object whose name contains "Debug" solves the puzzle when tapped;
// - ropeList (4 entries), otherList (6) and moveList (3, 4 if ropeList[3] can be active) are
//   arranged by SetGameLevel; the solution test compares the world x of moveList[0..k-1],
//   k = 2 plus one for each of ropeList[2] and ropeList[3] that is active.
//
// Frame order: the class runs at execution order 100, after every per-frame hook of order
// below 100. A flag this controller raises inside its per-frame hook (a "Debug" tap) or in a
// tween completion (the end of a carry) is therefore still set when the frame tasks of that
// frame run; a consumer that clears the flags must run its per-frame hook at an order below
// 100 (the default 0 does), so that it first meets the flag in the next frame.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/motion/Tween.h"
#include "engine/render/Camera.h"

namespace Game {

class RopeGameController : public Engine::Behaviour {
public:
    static constexpr int UpdateOrder = 100;  // its execution order: see Frame order above
    static constexpr float MoveSeconds = 0.2f;
    static constexpr float DropSeconds = 0.3f;
    static constexpr float LockSeconds = 1.6f;
    static constexpr float LiftThreshold = -0.5f;  // local z above it lifts, else pushes down

    // --- operations -------------------------------------------------------------------------
    // Back to Idle: no selection, no move waited for. Running tweens go on and still end with
    // their completions.
    void Init();
    // A tap on `obj` (none is ignored): vertical moves act on local y.
    void OnPointerDown(Engine::SceneObject* obj);
    // The same handler with every vertical move on local z (lift -1, the others +1).
    void OnPointerDownH(Engine::SceneObject* obj);
    // Resets the selection and arranges the lists for the player's board count
    // (GameData::TangleStartState[2], 1..5); any other count only resets.
    void SetGameLevel();

    // --- state (read-only, for the board, tools and tests) ----------------------------------
    bool IsSelected() const { return _isSelectFlg; }
    bool IsMoveWaiting() const { return _moveWaitFlg; }
    bool IsDisableButton() const { return isDisableButton; }
    Engine::SceneObject* SelectedObject() const { return _selectObj.TryGet(); }
    Engine::Camera* PlayerCamera() const { return playerCamera.TryGet(); }
    const std::vector<Engine::Link<Engine::SceneObject>>& RopeList() const { return ropeList; }
    const std::vector<Engine::Link<Engine::SceneObject>>& OtherList() const { return otherList; }
    const std::vector<Engine::Link<Engine::SceneObject>>& MoveList() const { return moveList; }

protected:
    void Start() override;
    void Update() override;

private:
    friend void RegisterGameTypes();
    friend struct RopeGameControllerProbe;  // tests reach the private helpers through it

    // The handler shared by both variants; `lift` is the offset of a lift.
    void HandleTap(Engine::SceneObject* obj, glm::vec3 lift);
    void Pick(Engine::SceneObject& obj, glm::vec3 lift);
    void Carry(Engine::SceneObject& slot, glm::vec3 lift);
    void PutBack(glm::vec3 lift);
    // The last character of `str` as a digit 0..9; std::invalid_argument for an empty text
    // or one that does not end in a digit. No rule of the puzzle uses it.
    static int GetLastNumber(std::string_view str);
    void CheckClear();
    void EnableButton();

    bool _isSelectFlg = false;
    std::vector<Engine::Link<Engine::SceneObject>> ropeList;
    std::vector<Engine::Link<Engine::SceneObject>> otherList;
    std::vector<Engine::Link<Engine::SceneObject>> moveList;
    Engine::Link<Engine::SceneObject> _selectObj;
    bool _moveWaitFlg = false;
    Engine::Link<Engine::Camera> playerCamera;
    bool isDisableButton = false;
    float posZ = -0.5f;
    // The tween of the move that _moveWaitFlg waits for: a move whose piece is destroyed ends
    // without its completion, and the wait must not outlive it.
    Engine::TweenHandle _moveTween;
    // The lift of the running carry, which its drop undoes (kept here so that completions
    // capture only `this` and fit std::function without a heap block).
    glm::vec3 _carryLift{0.0f};
};

}  // namespace Game
