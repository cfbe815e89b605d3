/*
 * Turns taps into a small state machine: the first tap lifts a piece, the next one carries it to a
 * slot or puts it back. _isSelectFlg says that a piece is up, _selectObj which one, and
 * _moveWaitFlg that a tween is still running; tween completions clear the flags. Update finds the
 * tapped object by a ray from the camera and passes it to HandleTap. The end of a carry runs
 * CheckClear, which raises the cleared flags in GameData. SetGameLevel resets the selection and
 * arranges the scene lists from the layout table.
 */
#include "src/tangle/RopeGameController.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "engine/picking/Picking.h"
#include "engine/trace/Trace.h"
#include "src/game/GameData.h"
#include "src/tangle/LevelLayouts.h"
#include "src/ui/AudioManager.h"

namespace Game {

namespace {

constexpr glm::vec3 LiftOnY{0.0f, 1.0f, 0.0f};
// A lift on this axis lowers local z, so a piece at z 0 goes to -1. That is below LiftThreshold,
// and a tap on it while nothing is selected pushes it back to 0.
constexpr glm::vec3 LiftOnZ{0.0f, 0.0f, -1.0f};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

void RopeGameController::Start() {
    Init();
}

void RopeGameController::Init() {
    _selectObj = nullptr;
    _isSelectFlg = false;
    _moveWaitFlg = false;
}

// --- tap detection --------------------------------------------------------------------------

void RopeGameController::Update() {
    // A move whose piece was destroyed ends without its completion; do not wait for it.
    if (_moveWaitFlg && !_moveTween.IsRunning()) {
        _moveWaitFlg = false;
        // If the piece still exists it stays selected, so the next tap can carry it or put it
        // back.
        if (!_selectObj) _isSelectFlg = false;
    }
    if (_moveWaitFlg) return;
    if (!Engine::Input::GetPointerDown()) return;
    const Engine::Camera* camera = playerCamera.TryGet();
    if (!camera) return;
    Engine::RaycastHit hit;
    if (!Engine::Picking::ScreenRaycast(*camera, Engine::Input::PointerPosition(), hit)) return;
    OnPointerDown(&hit.Object());
}

// --- tap handling ---------------------------------------------------------------------------

void RopeGameController::OnPointerDown(Engine::SceneObject* obj) {
    HandleTap(obj, LiftOnY);
}

void RopeGameController::OnPointerDownH(Engine::SceneObject* obj) {
    HandleTap(obj, LiftOnZ);
}

void RopeGameController::HandleTap(Engine::SceneObject* obj, glm::vec3 lift) {
    if (!obj) return;
    // Taps are dropped once the player has reached the goal and during the lock after a solution.
    if (GameData::GameSubState == GameData::SubStatePlayerGoal || isDisableButton) return;
    const std::string& name = obj->name;
    if (Contains(name, "Debug")) {
        // The tap is not used up here: the same object goes on to the rules below.
        GameData::isTangleClearForUi = true;
        GameData::isTangleClearForPlayer = true;
        Engine::Trace::Write("puzzle_solved", {{"by", "Debug"}});
    }
    // A selected piece that was destroyed leaves nothing to carry or put back.
    if (_isSelectFlg && !_selectObj) _isSelectFlg = false;

    // The order matters: with a piece up, "Cube" is tested before the piece's own name, so an
    // object matching both counts as a slot. A tap on anything else changes nothing.
    if (!_isSelectFlg)
        Pick(*obj, lift);
    else if (Contains(name, "Cube"))
        Carry(*obj, lift);
    else if (Contains(name, _selectObj->name))
        PutBack(lift);
}

void RopeGameController::Pick(Engine::SceneObject& obj, glm::vec3 lift) {
    if (!Contains(obj.name, "Button") || _moveWaitFlg) return;
    _moveWaitFlg = true;
    const glm::vec3 p = obj.GetTransform().LocalPosition();
    const auto done = [this] { _moveWaitFlg = false; };
    // Local z decides even when the lift is on y. At z 0 the piece is lifted and selected; at z -1
    // it is pushed by the opposite offset.
    if (p.z > LiftThreshold) {
        _isSelectFlg = true;
        _selectObj = obj;
        _moveTween = Engine::Tween::MoveLocalTo(obj, p + lift, MoveSeconds, done);
        Engine::Trace::Write("puzzle_lift", {{"piece", std::string_view(obj.name)}});
    } else {
        // A push selects nothing, so the next tap starts again with Pick.
        _selectObj = nullptr;
        Engine::Trace::Write("puzzle_push", {{"piece", std::string_view(obj.name)}});
        _moveTween = Engine::Tween::MoveLocalTo(obj, p - lift, MoveSeconds, done);
    }
}

void RopeGameController::Carry(Engine::SceneObject& slot, glm::vec3 lift) {
    if (_moveWaitFlg) return;
    Engine::SceneObject& piece = *_selectObj;
    const glm::vec3 from = piece.GetTransform().Position();
    // Only x comes from the slot. A piece lifted at (-1, 1, 0) and sent to a slot at x 1 travels
    // to (1, 1, 0), keeping its height until the drop.
    const glm::vec3 target{slot.GetTransform().Position().x, from.y, from.z};
    _moveWaitFlg = true;
    _carryLift = lift;
    Engine::Trace::Write("puzzle_carry", {{"piece", std::string_view(piece.name)},
                                          {"slot", std::string_view(slot.name)},
                                          {"x", target.x}});
    // Two tweens in a row: 0.2 s sideways in world space, then 0.3 s down in local space. The wait
    // flag stays set across both, so Update takes no taps for about half a second. Storing the
    // second tween in _moveTween keeps the check in Update from taking the finished first one for
    // a lost move.
    _moveTween = Engine::Tween::MoveTo(piece, target, MoveSeconds, [this] {
        // After a reset there is no selected piece: the carry ends here, lifted, untested.
        Engine::SceneObject* selected = _selectObj.TryGet();
        if (!selected) return;
        const glm::vec3 q = selected->GetTransform().LocalPosition();
        _moveTween = Engine::Tween::MoveLocalTo(*selected, q - _carryLift, DropSeconds, [this] {
            // Both flags are cleared before the test, so the controller is ready again whatever
            // CheckClear finds.
            _isSelectFlg = false;
            _moveWaitFlg = false;
            Engine::Trace::Write("puzzle_drop");
            CheckClear();
        });
    });
}

void RopeGameController::PutBack(glm::vec3 lift) {
    Engine::SceneObject& piece = *_selectObj;
    const glm::vec3 q = piece.GetTransform().LocalPosition();
    _moveWaitFlg = true;
    Engine::Trace::Write("puzzle_put_back", {{"piece", std::string_view(piece.name)}});
    // No solution test follows, because the lift has no x part and putting a piece back leaves the
    // order as it was.
    _moveTween = Engine::Tween::MoveLocalTo(piece, q - lift, MoveSeconds, [this] {
        _isSelectFlg = false;
        _moveWaitFlg = false;
    });
}

// --- solution -------------------------------------------------------------------------------

void RopeGameController::CheckClear() {
    // Entries 2 and 3 are read below, so a shorter list ends the test without a solution.
    if (ropeList.size() < 4) return;
    std::size_t k = 2;
    // Counts the pieces to compare. In layout 5 ropeList[2] is on and ropeList[3] off, so k is 3;
    // in layouts 1 to 4 both are off and k is 2.
    for (std::size_t i : {std::size_t{2}, std::size_t{3}})
        if (const Engine::SceneObject* rope = ropeList[i].TryGet(); rope && rope->ActiveSelf()) ++k;
    if (moveList.size() < k) return;
    bool havePrevious = false;
    float previous = 0.0f;
    for (std::size_t i = 0; i < k; ++i) {
        const Engine::SceneObject* piece = moveList[i].TryGet();
        // A missing piece is passed over, and its neighbours are compared with each other.
        if (!piece) continue;
        const float x = piece->GetTransform().Position().x;
        // Equal positions pass. World x of -1, 0, 1 is solved; 0, 2, -4 stops at the third piece
        // because 2 > -4.
        if (havePrevious && previous > x) return;
        previous = x;
        havePrevious = true;
    }
    GameData::isTangleClearForUi = true;
    GameData::isTangleClearForPlayer = true;
    Engine::Trace::Write("puzzle_solved", {{"by", "order"}});
    AudioManager::Instance()->PlaySE("excellent", 1.0f);
    // Blocks taps until the delayed EnableButton, called by its name, lifts the lock.
    isDisableButton = true;
    Invoke("EnableButton", LockSeconds);
}

void RopeGameController::EnableButton() {
    isDisableButton = false;
}

int RopeGameController::GetLastNumber(std::string_view str) {
    if (str.empty()) throw std::invalid_argument("GetLastNumber: the text is empty");
    const char last = str.back();
    if (last < '0' || last > '9')
        throw std::invalid_argument("GetLastNumber: \"" + std::string(str) +
                                    "\" does not end in a digit");
    // Only one digit is read: "Rope12" gives 2.
    return last - '0';
}

// --- layouts --------------------------------------------------------------------------------

void RopeGameController::SetGameLevel() {
    // The reset comes before the lookup, so it also happens for a count without a layout.
    _selectObj = nullptr;
    _isSelectFlg = false;
    _moveWaitFlg = false;
    const LevelLayout* layout =
        LevelLayout::ForCount(GameData::TangleStartState[GameData::PlayerNo]);
    if (!layout) return;

    // Each step stops the layout at the end of a short list; null entries are passed over.
    const auto activate = [](const auto& list, std::size_t i, bool active) {
        if (i >= list.size()) return false;
        if (Engine::SceneObject* o = list[i].TryGet()) o->SetActive(active);
        return true;
    };
    const auto place = [this](const auto& list, std::size_t i,
                              const std::optional<LevelLayout::Place>& at) {
        // An entry the layout leaves out counts as done: the object keeps its position and the
        // list need not reach that far.
        if (!at) return true;
        if (i >= list.size()) return false;
        if (Engine::SceneObject* o = list[i].TryGet()) {
            glm::vec3 p = at->position;
            if (at->zIsPosZ) p.z = posZ;
            o->GetTransform().SetLocalPosition(p);
        }
        return true;
    };
    // Flags are applied before places, list by list. A short list ends the whole method: with five
    // entries in otherList, its first five are switched but no rope, board object or piece is
    // moved.
    for (std::size_t i = 0; i < layout->ropeActive.size(); ++i)
        if (!activate(ropeList, i, layout->ropeActive[i])) return;
    for (std::size_t i = 0; i < layout->otherActive.size(); ++i)
        if (!activate(otherList, i, layout->otherActive[i])) return;
    for (std::size_t i = 0; i < layout->ropePlaces.size(); ++i)
        if (!place(ropeList, i, layout->ropePlaces[i])) return;
    for (std::size_t i = 0; i < layout->otherPlaces.size(); ++i)
        if (!place(otherList, i, layout->otherPlaces[i])) return;
    for (std::size_t i = 0; i < layout->movePlaces.size(); ++i)
        if (!place(moveList, i, layout->movePlaces[i])) return;
}

}  // namespace Game
