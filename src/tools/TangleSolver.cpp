/*
 * Works out the next tap from where the pieces and slots stand. NextTap collects both, notes which
 * piece is already lifted and hands them to FirstMove, which plans on copied x values, so nothing
 * in the scene moves meanwhile. No plan outlives a call: just the first carry is used, and the
 * next call reads the board afresh. ScreenPoint serves the caller as well as Reachable, so a piece
 * is tested at the very point where it would be tapped.
 */
#include "src/tools/TangleSolver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/picking/Picking.h"
#include "engine/render/Camera.h"
#include "src/game/GameData.h"
#include "src/tangle/BoardController.h"

namespace Game {
namespace {

// Pieces standing on one slot share its x up to float noise.
constexpr float SameX = 1e-3f;
bool Same(float a, float b) {
    return std::abs(a - b) < SameX;
}
float X(const Engine::SceneObject* o) {
    return o->GetTransform().Position().x;
}
// Strictly in order: pieces sharing a slot may read either way round in the puzzle's own test.
bool Ordered(const std::vector<float>& xs) {
    // The negated test also makes a NaN count as out of order. For 0, 1, 1 the second pair fails,
    // as 1 is not below 1 - 0.001; a list of none or one passes.
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (!(xs[i - 1] < xs[i] - SameX)) return false;
    return true;
}

}  // namespace

// --- what the board shows -----------------------------------------------------------------

std::vector<Engine::SceneObject*> TangleSolver::Pieces() const {
    const std::size_t k = _puzzle.ComparedCount();
    std::vector<Engine::SceneObject*> pieces;
    // A missing piece stays in the result as null, so index i here is index i of the move list;
    // callers must test before they dereference.
    for (std::size_t i = 0; i < k && i < _puzzle.MoveList().size(); ++i)
        pieces.push_back(_puzzle.MoveList()[i].TryGet());
    return pieces;
}

std::vector<Engine::SceneObject*> TangleSolver::Slots() const {
    std::vector<Engine::SceneObject*> slots;
    const auto pieces = Pieces();
    if (pieces.empty() || !pieces[0] || !pieces[0]->GetTransform().Parent()) return slots;
    for (Engine::Transform* t : pieces[0]->GetTransform().Parent()->Children())
        if (RopeGameController::IsSlot(t->Owner()) && t->Owner().ActiveInHierarchy())
            slots.push_back(&t->Owner());
    // Move::slot is an index into this sorted list. The order also settles ties in FirstMove,
    // which tries slots from the left and keeps the first of equally good plans.
    std::sort(slots.begin(), slots.end(), [](auto* a, auto* b) { return X(a) < X(b); });
    return slots;
}

bool TangleSolver::InOrder() const {
    const auto pieces = Pieces();
    // Compared without the SameX margin and with equal x allowed, so this is looser than Ordered:
    // 1, 1 passes here but not there.
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (!pieces[i - 1] || !pieces[i] || X(pieces[i - 1]) > X(pieces[i])) return false;
    return true;
}

// --- taps ---------------------------------------------------------------------------------

bool TangleSolver::TakesTaps() const {
    if (!_puzzle.IsActiveAndEnabled() || _puzzle.IsMoveWaiting() || _puzzle.IsDisableButton() ||
        GameData::GameSubState == GameData::SubStatePlayerGoal)
        return false;
    // A puzzle outside any board has no slide to wait for, so the tests above suffice.
    const auto* board = _puzzle.Owner().GetComponentInParent<BoardController>();
    if (!board) return true;
    const Engine::SceneObject* camera = board->PlayerCameraObject();
    return !board->IsSlidingOut() && camera &&
           glm::distance(board->Owner().GetTransform().Position(),
                         camera->GetTransform().Position() + BoardController::ShownOffset) < 1e-3f;
}

Engine::SceneObject* TangleSolver::NextTap() const {
    if (!TakesTaps()) return nullptr;
    const auto pieces = Pieces();
    const auto slots = Slots();
    // FirstMove dereferences each piece without a test, so one missing piece must end the call
    // here.
    if (pieces.empty() || slots.empty() ||
        std::find(pieces.begin(), pieces.end(), nullptr) != pieces.end())
        return nullptr;
    // -1 means no piece is held; otherwise this is the held piece's index in `pieces`.
    int lifted = -1;
    if (_puzzle.IsSelected()) {
        Engine::SceneObject* selected = _puzzle.SelectedObject();
        if (!selected) return nullptr;
        const auto at = std::find(pieces.begin(), pieces.end(), selected);
        if (at == pieces.end()) return selected;  // put back: it does not count
        lifted = static_cast<int>(at - pieces.begin());
    }
    const std::optional<Move> move = FirstMove(pieces, slots, lifted);
    if (!move) return nullptr;
    // With a piece held, the plan starts with that piece, so the slot is what remains to tap. With
    // none held the piece is tapped first, and the slot is worked out again by the next call.
    return lifted >= 0 ? slots[static_cast<std::size_t>(move->slot)]
                       : pieces[static_cast<std::size_t>(move->piece)];
}

std::optional<glm::vec2> TangleSolver::ScreenPoint(const Engine::SceneObject& target) const {
    const Engine::Camera* camera = _puzzle.PlayerCamera();
    if (!camera) return std::nullopt;
    // A piece is seen where its collider is (stacked pieces stand above their slot).
    glm::vec3 at = target.GetTransform().Position();
    if (const auto* collider = target.GetComponent<Engine::Collider>())
        at = target.GetTransform().TransformPoint(collider->center);
    const glm::vec3 s = camera->WorldToScreenPoint(at);
    // Written as a negation so that a NaN depth is refused too.
    if (!(s.z > 0.0f)) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

bool TangleSolver::Reachable(const Engine::SceneObject& piece) const {
    const std::optional<glm::vec2> at = ScreenPoint(piece);
    const Engine::Camera* camera = _puzzle.PlayerCamera();
    Engine::RaycastHit hit;
    // The order matters: `at` and `camera` are tested before they are dereferenced, and `hit` is
    // read only after the ray has struck something.
    return at && camera && Engine::Picking::ScreenRaycast(*camera, *at, hit) &&
           &hit.Object() == &piece;
}

// Iterative deepening over sequences of carries (a piece to a slot's x), each changing
// something and none carrying the piece just carried: the fewest carries first, then the
// fewest onto a slot another piece stands on. The first carry's piece is the lifted one, or
// else one a tap can reach. Pieces already in order, not yet tested, take one re-drop.
std::optional<TangleSolver::Move> TangleSolver::FirstMove(
    const std::vector<Engine::SceneObject*>& pieces, const std::vector<Engine::SceneObject*>& slots,
    int lifted) const {
    const int k = static_cast<int>(pieces.size());
    const int s = static_cast<int>(slots.size());
    std::vector<float> xs(pieces.size());
    std::vector<float> slotX(slots.size());
    for (int i = 0; i < k; ++i) xs[i] = X(pieces[i]);
    for (int j = 0; j < s; ++j) slotX[j] = X(slots[j]);
    std::vector<bool> canLift(pieces.size());
    // A held piece is the only one that may start the plan, and no ray is cast for it.
    for (int i = 0; i < k; ++i) canLift[i] = lifted >= 0 ? i == lifted : Reachable(*pieces[i]);

    // The re-drop: pieces at 0, 1, 2 on slots 0, 1, 2 give Move{0, 0} if the first can be lifted.
    // When no liftable piece stands on a slot, the search below decides.
    if (Ordered(xs)) {
        for (int i = 0; i < k; ++i) {
            if (!canLift[i]) continue;
            for (int j = 0; j < s; ++j)
                if (Same(xs[i], slotX[j])) return Move{i, j};
        }
    }

    std::optional<Move> best;
    int bestOverlaps = 0;
    Move first;
    std::function<void(int, int, int)> search = [&](int left, int previous, int overlaps) {
        // Overlaps never shrink along a branch, so one that already equals the best cannot beat it
        // and is cut.
        if (best && overlaps >= bestOverlaps) return;
        if (left == 0) {
            if (Ordered(xs)) {
                best = first;
                bestOverlaps = overlaps;
            }
            return;
        }
        for (int i = 0; i < k; ++i) {
            // A negative `previous` marks the first carry. Only there does canLift apply, since a
            // covered piece may be free once another has moved.
            if (i == previous || (previous < 0 && !canLift[i])) continue;
            for (int j = 0; j < s; ++j) {
                if (Same(xs[i], slotX[j])) continue;
                bool onOther = false;
                // Measured against xs as changed by the carries so far, not against the board as
                // it stands.
                for (int o = 0; o < k; ++o) onOther = onOther || (o != i && Same(xs[o], slotX[j]));
                if (previous < 0) first = {i, j};
                const float was = xs[i];
                // The carry is tried in place and undone after the recursion; without the undo,
                // later branches would start from wrong positions.
                xs[i] = slotX[j];
                search(left - 1, i, overlaps + (onOther ? 1 : 0));
                xs[i] = was;
            }
        }
    };
    // Pieces at 1 and 0 over slots 0, 1, 2, both liftable: depth 1 finds piece 1 to slot 2, giving
    // 1, 2, so Move{1, 2}. If no depth up to 2k yields an order, the result is empty and NextTap
    // names nothing.
    for (int depth = 1; depth <= 2 * k && !best; ++depth) search(depth, -1, 0);
    return best;
}

}  // namespace Game
