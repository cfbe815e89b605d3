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
// Drag: a press that lifts a piece also grabs it. Once lifted, the piece follows the pointer
// sideways while it is held; a release over a slot carries it there through the tap
// handler, a release elsewhere returns it to where it was lifted, still selected. A press
// and release without a drag is a tap and changes nothing.
//
// Listeners (feedback, teaching, the standalone scene) hear every move after the rules have
// run; a listener that throws is logged and never stops a move.
//
// Frame order: the class runs at execution order 100, above every consumer of the flags it
// raises; the rule is stated with the flags, in GameData.h.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/motion/Tween.h"
#include "engine/render/Camera.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

// What a listener hears. The objects are transient: valid during the call only.
enum class PuzzleMove {
    Lift,      // a piece goes up and is selected
    PushDown,  // a piece at or below the lift threshold goes down
    Carry,     // the selected piece leaves for `slot`
    Drop,      // a carry ended; `solved` says whether the solution test passed
    PutBack,   // the selected piece goes down where it is
    DragOver,  // the dragged piece came over `slot` (none: over no slot)
    Layout,    // SetGameLevel laid out the board
};
struct PuzzleEvent {
    PuzzleMove move = PuzzleMove::Lift;
    Engine::SceneObject* piece = nullptr;
    Engine::SceneObject* slot = nullptr;
    bool solved = false;
};

class RopeGameController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    using Listener = std::function<void(const PuzzleEvent&)>;

    static constexpr int UpdateOrder = 100;  // its execution order: see Frame order above
    static constexpr float MoveSeconds = 0.2f;
    static constexpr float DropSeconds = 0.3f;
    static constexpr float LockSeconds = 1.6f;
    static constexpr float LiftThreshold = -0.5f;    // local z above it lifts, else pushes down
    static constexpr float DragStartPixels = 12.0f;  // a press that moves less is a tap
    static constexpr float DragReturnSeconds = 0.15f;

    // The content contract's slots: objects named with "Cube" (see above).
    static bool IsSlot(const Engine::SceneObject& object);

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
    // Ends the running move where it is, without its completion, and lets go of a drag. For
    // a scene that lays the board out again while a piece moves (the next SetGameLevel puts
    // the pieces in place); the rules themselves never stop a move.
    void StopMoves();

    // --- listeners --------------------------------------------------------------------------
    // Returns an id for RemoveListener; a listener must be removed before what it captures dies.
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // --- state (read-only, for the board, tools and tests) ----------------------------------
    bool IsSelected() const { return _isSelectFlg; }
    bool IsMoveWaiting() const { return _moveWaitFlg; }
    bool IsDisableButton() const { return isDisableButton; }
    Engine::SceneObject* SelectedObject() const { return _selectObj.TryGet(); }
    Engine::Camera* PlayerCamera() const { return playerCamera.TryGet(); }
    const std::vector<Engine::Link<Engine::SceneObject>>& RopeList() const { return ropeList; }
    const std::vector<Engine::Link<Engine::SceneObject>>& OtherList() const { return otherList; }
    const std::vector<Engine::Link<Engine::SceneObject>>& MoveList() const { return moveList; }
    // How many moveList entries the solution test compares: 2, plus one for each of
    // ropeList[2] and ropeList[3] that is active.
    std::size_t ComparedCount() const;
    // The piece a held pointer drags (none without a drag), and the slot it is over.
    Engine::SceneObject* DraggedObject() const;
    Engine::SceneObject* DragSlot() const { return _dragSlot.TryGet(); }
    // The slot (an object named with "Cube") the camera shows at a screen point, looking
    // past pieces in front of it; none without a camera or a slot there.
    Engine::SceneObject* SlotAt(glm::vec2 screenPoint) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    friend struct RopeGameControllerProbe;  // tests reach the private helpers through it

    // The handler shared by both variants; `lift` is the offset of a lift.
    void HandleTap(Engine::SceneObject* obj, glm::vec3 lift);
    void Pick(Engine::SceneObject& obj, glm::vec3 lift);
    void Carry(Engine::SceneObject& slot, glm::vec3 lift);
    void PutBack(glm::vec3 lift);
    // The last character of `str` as a digit 0..9; std::invalid_argument for an empty text
    // or one that does not end in a digit. No rule of the puzzle uses it.
    static int GetLastNumber(std::string_view str);
    // True when solved; false when out of order or without a result.
    bool CheckClear();
    void EnableButton();

    void ApplyLayout();
    void Notify(const PuzzleEvent& event);
    void UpdateDrag();
    void FollowPointer(Engine::SceneObject& piece);
    void Release(Engine::SceneObject& piece);
    void ForgetDrag();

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

    struct ListenerEntry {
        int id;
        Listener listener;
    };
    std::vector<ListenerEntry> _listeners;
    std::vector<int> _notifyIds;  // the ids each Notify calls, kept for the next
    int _nextListenerId = 1;

    // The drag of the piece the last press lifted (none when no press holds one).
    Engine::Link<Engine::SceneObject> _dragPiece;
    Engine::Link<Engine::SceneObject> _dragSlot;     // the slot under the pointer
    Engine::Link<Engine::SceneObject> _pendingSlot;  // released over it while the lift ran
    glm::vec2 _pressAt{0.0f};
    glm::vec3 _liftedAt{0.0f};  // the piece's local position once lifted
    float _grabX = 0.0f;        // piece x minus the press's x on the piece's plane
    bool _isDragging = false;   // moved past DragStartPixels
    bool _isGrabbed = false;    // _grabX is set (the lift has ended)
};

}  // namespace Game
