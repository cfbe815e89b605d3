/*
 * Turns pointer presses into tweened moves of the puzzle's pieces and judges their order when a
 * carry ends. Update finds the object under a press and hands it to HandleTap, which picks,
 * carries or puts back according to the selection; a drag released over a slot ends in the same
 * handler, so both ways of playing share one set of rules. Two flags steer everything:
 * _isSelectFlg says a piece is up, and _moveWaitFlg holds back new presses until the running tween
 * is done. Listeners are told of a move after its state is set, and of a drop only after the
 * solution test.
 */
#include "src/tangle/RopeGameController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/ContentLimits.h"
#include "engine/physics/Physics.h"
#include "engine/picking/Picking.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"
#include "src/game/GameData.h"
#include "src/tangle/LevelLayouts.h"
#include "src/tangle/PuzzleCheck.h"
#include "src/tangle/RopeRenderer.h"
#include "src/ui/AudioManager.h"
#include "src/util/SceneLinks.h"

namespace Game {

namespace {

// Offsets in the piece's local space: a lift adds one, while a push down, a drop or a put back
// subtracts it.
constexpr glm::vec3 LiftOnY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 LiftOnZ{0.0f, 0.0f, -1.0f};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Where a screen ray meets the plane through `point` facing along `normal`; none when the
// ray runs along the plane or away from it.
std::optional<glm::vec3> OnPlane(const Engine::Ray& ray, glm::vec3 point, glm::vec3 normal) {
    // The distance along the ray is the gap to the plane measured on the normal, divided by the
    // ray's speed along it. From z = -10 looking along +z at a plane through z = 2, along is 1 and
    // t is 12. An along near zero would blow up the division, so such a ray counts as a miss.
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-6f) return std::nullopt;
    const float t = glm::dot(point - ray.origin, normal) / along;
    if (t < 0.0f) return std::nullopt;
    return ray.GetPoint(t);
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

bool RopeGameController::IsSlot(const Engine::SceneObject& object) {
    return Contains(object.name, "Cube");
}

void RopeGameController::Awake() {
    // The ropes a later level shows wait hidden: their segments are made now, not mid-race.
    for (const auto& rope : ropeList)
        if (Engine::SceneObject* object = rope.TryGet())
            if (auto* renderer = object->GetComponent<RopeRenderer>()) renderer->Prepare();
}

void RopeGameController::Start() {
    Init();
}

void RopeGameController::Init() {
    _selectObj = nullptr;
    _isSelectFlg = false;
    _moveWaitFlg = false;
    ForgetDrag();
}

void RopeGameController::StopMoves() {
    // A killed tween does not run its completion, so the wait flag that the completion would clear
    // is cleared here. The selection is left alone; SetGameLevel or Init resets it.
    _moveTween.Kill();
    _moveWaitFlg = false;
    ForgetDrag();
}

// --- tap detection --------------------------------------------------------------------------

void RopeGameController::Update() {
    // A move whose piece was destroyed ends without its completion; do not wait for it.
    if (_moveWaitFlg && !_moveTween.IsRunning()) {
        _moveWaitFlg = false;
        // If the piece still exists it stays selected, so only a vanished one ends the selection.
        if (!_selectObj) _isSelectFlg = false;
    }
    // Runs before the wait check below, because a release during the lift is seen in one frame
    // only and would otherwise be lost. It also runs before the press is handled, so a new drag is
    // first followed on the next frame.
    UpdateDrag();
    if (_moveWaitFlg) return;
    if (!Engine::Input::GetPointerDown()) return;
    const Engine::Camera* camera = playerCamera.TryGet();
    if (!camera) return;
    Engine::RaycastHit hit;
    if (!Engine::Picking::ScreenRaycast(*camera, Engine::Input::PointerPosition(), hit)) return;
    // Taken before the tap changes it. A press on a piece that is already up starts a put back,
    // during which the flag stays true, and without this copy that press would be mistaken for a
    // new lift and start a drag.
    const bool wasSelected = _isSelectFlg;
    OnPointerDown(&hit.Object());
    // The press that lifted a piece holds it: the drag starts here.
    if (!wasSelected && _isSelectFlg && _selectObj.TryGet() == &hit.Object()) {
        ForgetDrag();
        _dragPiece = hit.Object();
        _pressAt = Engine::Input::PointerPosition();
        // Worked out rather than read, since the lift tween has only just begun: a piece resting
        // at local y 0 will hang at 1. Release sends the piece back to this point.
        _liftedAt = hit.Object().GetTransform().LocalPosition() + LiftOnY;
    }
}

// --- drag -----------------------------------------------------------------------------------

Engine::SceneObject* RopeGameController::DraggedObject() const {
    return _isDragging ? _dragPiece.TryGet() : nullptr;
}

// Clears the drag alone. Selection, wait flag and running tween stay as they are, so a piece let
// go of can remain lifted.
void RopeGameController::ForgetDrag() {
    _dragPiece = nullptr;
    _dragSlot = nullptr;
    _pendingSlot = nullptr;
    _isDragging = false;
    _isGrabbed = false;
}

void RopeGameController::UpdateDrag() {
    // Released over a slot while the lift ran: the carry follows once the lift is up.
    if (Engine::SceneObject* slot = _pendingSlot.TryGet(); slot && !_moveWaitFlg) {
        // Cleared before the tap so that one release leads to one carry. The selection is tested
        // again because a reset may have come while the lift was still running.
        _pendingSlot = nullptr;
        if (_isSelectFlg) OnPointerDown(slot);
        return;
    }
    Engine::SceneObject* piece = _dragPiece.TryGet();
    if (!piece) return;
    if (!_isSelectFlg || _selectObj.TryGet() != piece) {  // a reset or a put back let go
        ForgetDrag();
        return;
    }
    const glm::vec2 at = Engine::Input::PointerPosition();
    // Once set, this holds until the drag is forgotten, even if the pointer returns to its start.
    // From a press at (100, 100), a pointer at (108, 108) is about 11.3 pixels away and still a
    // tap, while (108, 109) is about 12.04 and a drag.
    if (!_isDragging && glm::distance(at, _pressAt) >= DragStartPixels) _isDragging = true;
    // Tested after the distance, so a quick flick that moves and releases within one frame still
    // counts as a drag.
    if (Engine::Input::GetPointerUp()) {
        Release(*piece);
        return;
    }
    if (!_isDragging || !Engine::Input::GetPointer()) return;
    // While the lift tween runs it owns the piece's position, and writing x here would fight it.
    // The slot under the pointer is tracked meanwhile all the same.
    if (!_moveWaitFlg) FollowPointer(*piece);
    Engine::SceneObject* slot = SlotAt(at);
    // Listeners hear of changes only, including the change to no slot, not of every frame spent
    // over the same one.
    if (slot != _dragSlot.TryGet()) {
        _dragSlot = slot;
        Notify({PuzzleMove::DragOver, piece, slot});
    }
}

// Sideways only: the rules read x alone, and the lifted height is where a carry travels.
void RopeGameController::FollowPointer(Engine::SceneObject& piece) {
    const Engine::Camera* camera = playerCamera.TryGet();
    if (!camera) return;
    Engine::Transform& t = piece.GetTransform();
    const glm::vec3 position = t.Position();
    // The plane faces along the parent's z axis, so the pointer is projected correctly on a board
    // that is turned in the world.
    const glm::vec3 normal =
        t.Parent() ? t.Parent()->TransformDirection({0.0f, 0.0f, 1.0f}) : glm::vec3(0, 0, 1);
    const auto hit =
        OnPlane(camera->ScreenPointToRay(Engine::Input::PointerPosition()), position, normal);
    if (!hit) return;
    // Held where it was pressed: the piece has not moved sideways since.
    if (!_isGrabbed) {
        const auto pressed = OnPlane(camera->ScreenPointToRay(_pressAt), position, normal);
        if (!pressed) return;
        // Keeps the piece from jumping its centre to the pointer. With the piece at x 1.0 and the
        // press at 0.8 the offset is 0.2, so a pointer at 1.5 puts the piece at 1.7.
        _grabX = position.x - pressed->x;
        _isGrabbed = true;
    }
    // Kept within the row of slots, so the piece never leaves the board.
    float x = hit->x + _grabX;
    if (const Engine::Transform* row = t.Parent()) {
        // The outermost active slots among the piece's siblings set the limits: with slots at -2,
        // 0 and 2, a wanted x of 2.6 becomes 2. The first slot found replaces both starting
        // values, and a row without active slots sets no limit.
        float low = x, high = x;
        bool any = false;
        for (const Engine::Transform* child : row->Children()) {
            if (!IsSlot(child->Owner()) || !child->Owner().ActiveSelf()) continue;
            const float slotX = child->Position().x;
            low = any ? std::min(low, slotX) : slotX;
            high = any ? std::max(high, slotX) : slotX;
            any = true;
        }
        if (any) x = std::clamp(x, low, high);
    }
    t.SetPosition({x, position.y, position.z});
}

void RopeGameController::Release(Engine::SceneObject& piece) {
    // The drag flag and the slot are both read before ForgetDrag wipes the drag state.
    const bool dragged = _isDragging;
    Engine::SceneObject* slot = dragged ? SlotAt(Engine::Input::PointerPosition()) : nullptr;
    ForgetDrag();
    if (!dragged) return;  // a tap: the piece stays lifted, as today
    if (slot) {
        // Carry refuses to start during a move, so the slot is parked for UpdateDrag to use once
        // the lift is over. This has to follow ForgetDrag, which clears _pendingSlot too.
        if (_moveWaitFlg)
            _pendingSlot = *slot;
        else
            OnPointerDown(slot);
        return;
    }
    if (_moveWaitFlg) return;  // still lifting: it rises where it was grabbed
    // Holds back presses during the short way back; the piece remains selected and can be carried
    // or put back afterwards.
    _moveWaitFlg = true;
    Engine::Trace::Write("puzzle_drag_back", {{"piece", std::string_view(piece.name)}});
    _moveTween = Engine::Tween::MoveLocalTo(piece, _liftedAt, DragReturnSeconds,
                                            [this] { _moveWaitFlg = false; });
}

Engine::SceneObject* RopeGameController::SlotAt(glm::vec2 screenPoint) const {
    const Engine::Camera* camera = playerCamera.TryGet();
    if (!camera) return nullptr;
    Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // A piece in front of the slot is passed through: a ray never hits what it starts in.
    for (int i = 0; i < 8; ++i) {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(ray, hit)) return nullptr;
        if (IsSlot(hit.Object())) return &hit.Object();
        ray.origin = hit.point + ray.direction * 1e-3f;
    }
    return nullptr;
}

// --- listeners ------------------------------------------------------------------------------

int RopeGameController::AddListener(Listener listener) {
    // Ids start at 1 and are not reused, so a holder's initial 0 matches no listener, and a late
    // removal cannot hit a newer one.
    const int id = _nextListenerId++;
    _listeners.push_back({id, std::move(listener)});
    _notifyIds.reserve(_listeners.size());  // a notification then allocates nothing
    return id;
}

void RopeGameController::RemoveListener(int id) {
    // An id that is not in the list removes nothing, so removing twice does no harm.
    std::erase_if(_listeners, [id](const ListenerEntry& e) { return e.id == id; });
}

void RopeGameController::Notify(const PuzzleEvent& event) {
    // By id, so that a listener may add or remove listeners while it is called. The ids go on
    // the end of a reused list (a nested call adds its own after them) and are read by index.
    const std::size_t first = _notifyIds.size();
    for (const ListenerEntry& e : _listeners) _notifyIds.push_back(e.id);
    const std::size_t last = _notifyIds.size();
    // Cuts the list back to where this call began, however the call is left. If the outer call
    // holds ids at 0 and 1, a nested one appends from 2 on and trims back to 2, leaving the outer
    // ids untouched.
    struct Drop {
        std::vector<int>& ids;
        std::size_t first;
        ~Drop() { ids.resize(first); }
    } drop{_notifyIds, first};
    for (std::size_t i = first; i < last; ++i) {
        const int id = _notifyIds[i];
        const auto at = std::find_if(_listeners.begin(), _listeners.end(),
                                     [id](const ListenerEntry& e) { return e.id == id; });
        // An earlier listener of this same event may have removed this one.
        if (at == _listeners.end()) continue;
        // Called through a copy, because the listener may add or remove entries, which can move or
        // destroy the stored function while it runs.
        const Listener listener = at->listener;
        try {
            listener(event);
        } catch (const std::exception& e) {
            Engine::Log::ErrorAt(&Owner(), "a puzzle listener failed: {}", e.what());
        }
    }
}

// --- tap handling ---------------------------------------------------------------------------

void RopeGameController::OnPointerDown(Engine::SceneObject* obj) {
    HandleTap(obj, LiftOnY);
}

void RopeGameController::OnPointerDownH(Engine::SceneObject* obj) {
    HandleTap(obj, LiftOnZ);
}

// The selection decides what a tap means. With nothing lifted only a piece responds; with a piece
// lifted, a slot receives it, the piece itself goes back down, and a tap on a piece whose name
// does not contain the lifted one's is ignored.
void RopeGameController::HandleTap(Engine::SceneObject* obj, glm::vec3 lift) {
    if (!obj) return;
    if (GameData::GameSubState == GameData::SubStatePlayerGoal || isDisableButton) return;
    const std::string& name = obj->name;
    if (Contains(name, "Debug")) GameData::RaiseSolution("Debug");
    // A selected piece that was destroyed leaves nothing to carry or put back.
    if (_isSelectFlg && !_selectObj) _isSelectFlg = false;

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
    // The comparison is strict: a local z of -0.2 lifts the piece, while exactly -0.5 pushes it
    // down.
    if (p.z > LiftThreshold) {
        // Selected at once rather than when the tween ends, since Update looks at this right after
        // the tap to begin the drag.
        _isSelectFlg = true;
        _selectObj = obj;
        _moveTween = Engine::Tween::MoveLocalTo(obj, p + lift, MoveSeconds, done);
        Engine::Trace::Write("puzzle_lift", {{"piece", std::string_view(obj.name)}});
        Notify({PuzzleMove::Lift, &obj});
    } else {
        _selectObj = nullptr;
        Engine::Trace::Write("puzzle_push", {{"piece", std::string_view(obj.name)}});
        _moveTween = Engine::Tween::MoveLocalTo(obj, p - lift, MoveSeconds, done);
        Notify({PuzzleMove::PushDown, &obj});
    }
}

void RopeGameController::Carry(Engine::SceneObject& slot, glm::vec3 lift) {
    if (_moveWaitFlg) return;
    Engine::SceneObject& piece = *_selectObj;
    const glm::vec3 from = piece.GetTransform().Position();
    // Only x comes from the slot; height and depth stay the piece's own. A piece at (-1, 1.5, 0)
    // sent to a slot at (2, 0, 0.3) travels to (2, 1.5, 0).
    const glm::vec3 target{slot.GetTransform().Position().x, from.y, from.z};
    _moveWaitFlg = true;
    _carryLift = lift;
    Engine::Trace::Write("puzzle_carry", {{"piece", std::string_view(piece.name)},
                                          {"slot", std::string_view(slot.name)},
                                          {"x", target.x}});
    // Two tweens in a row, 0.2 s across and 0.3 s down, with the wait flag set through both so no
    // press can cut in between.
    _moveTween = Engine::Tween::MoveTo(piece, target, MoveSeconds, [this] {
        // After a reset there is no selected piece: the carry ends here, lifted, untested.
        Engine::SceneObject* selected = _selectObj.TryGet();
        if (!selected) return;
        const glm::vec3 q = selected->GetTransform().LocalPosition();
        // The handle now follows the drop, so StopMoves and the check in Update act on the tween
        // that is really running. The target is taken in local space because the lift was added
        // there.
        _moveTween = Engine::Tween::MoveLocalTo(*selected, q - _carryLift, DropSeconds, [this] {
            Engine::SceneObject* dropped = _selectObj.TryGet();
            // Both flags are cleared before the test and the notification, so listeners find the
            // controller ready for another move. The piece link may be empty here after a reset,
            // and the event then carries no piece.
            _isSelectFlg = false;
            _moveWaitFlg = false;
            Engine::Trace::Write("puzzle_drop");
            const bool solved = CheckClear();
            Notify({PuzzleMove::Drop, dropped, nullptr, solved});
        });
    });
    Notify({PuzzleMove::Carry, &piece, &slot});
}

void RopeGameController::PutBack(glm::vec3 lift) {
    Engine::SceneObject& piece = *_selectObj;
    const glm::vec3 q = piece.GetTransform().LocalPosition();
    _moveWaitFlg = true;
    Engine::Trace::Write("puzzle_put_back", {{"piece", std::string_view(piece.name)}});
    // The piece counts as selected until it is down. Subtracting the lift from its present place
    // lowers it where it stands, in whichever slot that is.
    _moveTween = Engine::Tween::MoveLocalTo(piece, q - lift, MoveSeconds, [this] {
        _isSelectFlg = false;
        _moveWaitFlg = false;
    });
    Notify({PuzzleMove::PutBack, &piece});
}

// --- solution -------------------------------------------------------------------------------

std::size_t RopeGameController::ComparedCount() const {
    // A short list, an empty link or an inactive rope adds nothing, so the result lies between 2
    // and 4.
    std::size_t k = 2;
    for (std::size_t i : {std::size_t{2}, std::size_t{3}})
        if (i < ropeList.size())
            if (const Engine::SceneObject* rope = ropeList[i].TryGet(); rope && rope->ActiveSelf())
                ++k;
    return k;
}

bool RopeGameController::CheckClear() {
    if (ropeList.size() < 4) return false;
    const std::size_t k = ComparedCount();
    if (moveList.size() < k) return false;
    float previous = 0.0f;
    for (std::size_t i = 0; i < k; ++i) {
        // A board missing a piece cannot be judged: say which, and give no result.
        const Engine::SceneObject* piece =
            Fwk::Utility::Report(*this, &RopeGameController::moveList, i);
        if (!piece) {
            Engine::Trace::Write("puzzle_no_result", {{"missing", static_cast<int>(i)}});
            return false;
        }
        const float x = piece->GetTransform().Position().x;
        // Comparing neighbours is enough to prove the whole row, and equal values pass: -1, 0.5,
        // 0.5 is in order, while -1, 2, 0.5 fails at the third piece. The first piece has no
        // neighbour yet, so the starting 0 is not compared.
        if (i > 0 && previous > x) return false;
        previous = x;
    }
    GameData::RaiseSolution("order");
    AudioManager::Instance()->PlaySE("excellent", 1.0f);
    // HandleTap ignores taps while this is set, which keeps the solved board still until the
    // delayed EnableButton.
    isDisableButton = true;
    Invoke(&RopeGameController::EnableButton, LockSeconds);
    return true;
}

void RopeGameController::EnableButton() {
    isDisableButton = false;
}

// Reads one character only, so "Rope12" gives 2.
int RopeGameController::GetLastNumber(std::string_view str) {
    if (str.empty()) throw std::invalid_argument("GetLastNumber: the text is empty");
    const char last = str.back();
    if (last < '0' || last > '9')
        throw std::invalid_argument("GetLastNumber: \"" + std::string(str) +
                                    "\" does not end in a digit");
    return last - '0';
}

// --- layouts --------------------------------------------------------------------------------

void RopeGameController::SetGameLevel() {
    // The reset comes first and does not depend on a layout being found. A running tween is not
    // stopped here, so a caller that may interrupt a move calls StopMoves beforehand.
    _selectObj = nullptr;
    _isSelectFlg = false;
    _moveWaitFlg = false;
    ForgetDrag();
    ApplyLayout();
    Notify({PuzzleMove::Layout});
}

void RopeGameController::ApplyLayout() {
    const LevelLayout* layout =
        LevelLayout::ForCount(GameData::TangleStartState[GameData::PlayerNo]);
    // A count without a layout leaves every object as it was; SetGameLevel still notifies its
    // listeners.
    if (!layout) return;

    // Each step stops the layout at the end of a short list; null entries are passed over.
    const auto activate = [](const auto& list, std::size_t i, bool active) {
        if (i >= list.size()) return false;
        if (Engine::SceneObject* o = list[i].TryGet()) o->SetActive(active);
        return true;
    };
    const auto place = [this](const auto& list, std::size_t i,
                              const std::optional<LevelLayout::Place>& at) {
        // No place in the layout means the object keeps its position, and this is tested before
        // the list's length, so such an entry never ends the layout.
        if (!at) return true;
        if (i >= list.size()) return false;
        if (Engine::SceneObject* o = list[i].TryGet()) {
            glm::vec3 p = at->position;
            // The layout's own z is replaced here; x and y still come from its table.
            if (at->zIsPosZ) p.z = posZ;
            o->GetTransform().SetLocalPosition(p);
        }
        return true;
    };
    // Visibility is settled before any position. The first list that proves too short ends
    // everything after it: with 3 ropes and 4 flags, three ropes are switched and nothing is
    // placed. Steps already done are not undone.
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

// --- registration --------------------------------------------------------------------------------

void RopeGameController::Register(Engine::TypeRegistry& r) {
    // posZ is not among the fields, so a scene file cannot set it and the layouts work with its
    // default of -0.5.
    r.Register<RopeGameController>("Game.RopeGameController")
        .Field("ropeList", &RopeGameController::ropeList, 0, Engine::Limits::ListFieldEntries)
        .Field("otherList", &RopeGameController::otherList, 0, Engine::Limits::ListFieldEntries)
        .Field("moveList", &RopeGameController::moveList, 0, Engine::Limits::ListFieldEntries)
        .Field("playerCamera", &RopeGameController::playerCamera)
        .Field("isDisableButton", &RopeGameController::isDisableButton)
        .Operation("EnableButton", &RopeGameController::EnableButton)
        .Operation("Init", &RopeGameController::Init)
        .Operation("SetGameLevel", &RopeGameController::SetGameLevel)
        .Check(&UnsolvablePuzzle)
        .ExecutionOrder(RopeGameController::UpdateOrder);
}

}  // namespace Game
