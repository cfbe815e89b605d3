/*
 * Shows the hint panel while a board is in front and, when a first-time hint is wanted, moves a
 * hand from a piece to the slot it should go to. OnMove decides at Layout whether the hand is
 * wanted and withdraws it at the next Drop. LateUpdate combines that flag with BoardInFront every
 * frame, and PlaceHand asks ChooseMove for the pair, so the hand follows the pieces as they stand
 * now.
 */
#include "src/tangle/PuzzleHint.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "engine/loop/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "src/game/GameData.h"
#include "src/tangle/BoardController.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

namespace {

constexpr float BobPixels = 10.0f;
// At 1.6 Hz one tap lasts 0.625 s; the bob goes from 0 to the full 10 pixels at 0.3125 s and back.
constexpr float BobHz = 1.6f;

float X(const Engine::SceneObject& o) {
    return o.GetTransform().Position().x;
}

// Accepts null because the panel and the hand are optional links, and calls SetActive only on a
// change.
void Show(Engine::SceneObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

// The key is first set at a board mid-race: its room is made with the scene.
void PuzzleHint::Awake() {
    if (Engine::Prefs::IsOpen()) Engine::Prefs::Reserve(prefKey);
}

void PuzzleHint::Start() {
    Show(objPanel.TryGet(), false);
    if (Engine::UiRect* hand = rectHand.TryGet()) Show(&hand->Owner(), false);
    if (RopeGameController* game = ctlRopeGame.TryGet())
        _listener = game->AddListener([this](const PuzzleEvent& e) { OnMove(e); });
}

void PuzzleHint::OnDestroy() {
    // The listener captures this, so the subscription must not outlive the component.
    if (RopeGameController* game = ctlRopeGame.TryGet(); game && _listener)
        game->RemoveListener(_listener);
    _listener = 0;
}

bool PuzzleHint::IsHintShown() const {
    const Engine::SceneObject* panel = objPanel.TryGet();
    return panel && panel->ActiveInHierarchy();
}

bool PuzzleHint::IsHandShown() const {
    const Engine::UiRect* hand = rectHand.TryGet();
    return hand && hand->Owner().ActiveInHierarchy();
}

void PuzzleHint::OnMove(const PuzzleEvent& e) {
    if (e.move == PuzzleMove::Layout) {
        // Only the first board of a race, and only until a carry has been made on this install.
        const bool fresh = !Engine::Prefs::IsOpen() || Engine::Prefs::GetInt(prefKey, 0) == 0;
        _isHandWanted = fresh && GameData::TangleStartState[GameData::PlayerNo] == 1;
        // Restarting the clock makes the new board's hand begin at the piece, not partway through
        // a glide.
        _handClock = 0.0f;
    } else if (e.move == PuzzleMove::Drop && _isHandWanted) {
        // Ends the hint on any drop, whether or not it solved the puzzle. With preferences closed
        // nothing is remembered, and a later Layout counts as fresh again.
        _isHandWanted = false;
        if (Engine::Prefs::IsOpen()) {
            Engine::Prefs::SetInt(prefKey, 1);
            Engine::Prefs::Save();
        }
    }
}

bool PuzzleHint::BoardInFront() const {
    const RopeGameController* game = ctlRopeGame.TryGet();
    if (!game || !game->Owner().ActiveInHierarchy()) return false;
    const auto* board = game->Owner().GetComponentInParent<BoardController>();
    // A board sliding out stays active until its tween ends, so the slide is asked about too. A
    // puzzle with no BoardController above it counts as in front whenever it is active.
    return !board || !board->IsSlidingOut();
}

void PuzzleHint::LateUpdate() {
    const bool inFront = BoardInFront();
    Show(objPanel.TryGet(), inFront);
    Engine::UiRect* hand = rectHand.TryGet();
    if (!hand) return;
    const bool pointing = inFront && _isHandWanted;
    Show(&hand->Owner(), pointing);
    if (pointing) PlaceHand();
}

// The pieces in order of the list; the first one standing right of the next is lifted and
// carried to the slot just left of that next one.
bool PuzzleHint::ChooseMove(Engine::SceneObject*& piece, Engine::SceneObject*& slot) const {
    const RopeGameController& game = Require(*this, &PuzzleHint::ctlRopeGame);
    const auto& list = game.MoveList();
    // Bounds the search by both counts; writing the loop test as i + 1 < k keeps a k of 0 from
    // wrapping around.
    const std::size_t k = std::min(game.ComparedCount(), list.size());
    piece = nullptr;
    slot = nullptr;
    Engine::SceneObject* next = nullptr;
    for (std::size_t i = 0; i + 1 < k && !piece; ++i) {
        Engine::SceneObject* a = list[i].TryGet();
        Engine::SceneObject* b = list[i + 1].TryGet();
        // With pieces at x = 1, -1, 0, the first is chosen and next is the one at -1; given slots
        // at -3, -2 and -1, the slot at -2 wins. Equal x counts as in order.
        if (a && b && X(*a) > X(*b)) {
            piece = a;
            next = b;
        }
    }
    if (!piece || !piece->GetTransform().Parent()) return false;
    for (Engine::Transform* t : piece->GetTransform().Parent()->Children()) {
        Engine::SceneObject& o = t->Owner();
        if (!RopeGameController::IsSlot(o) || !o.ActiveInHierarchy()) continue;
        // The strict comparison leaves out the slot next stands on. If none lies further left, the
        // result is false with piece already set, so callers must use the outputs only on true.
        if (X(o) < X(*next) && (!slot || X(o) > X(*slot))) slot = &o;
    }
    return slot != nullptr;
}

void PuzzleHint::PlaceHand() {
    const RopeGameController& game = Require(*this, &PuzzleHint::ctlRopeGame);
    const Engine::Camera* camera = game.PlayerCamera();
    Engine::SceneObject* piece = nullptr;
    Engine::SceneObject* slot = nullptr;
    if (!camera) return;
    // Returning here leaves the clock and the hand's last position untouched.
    if (!ChooseMove(piece, slot)) return;
    // Lifted: only the way there is left to show.
    if (game.IsSelected()) piece = nullptr;
    _handClock += Engine::Time::DeltaTime();
    const auto screen = [&](const Engine::SceneObject* o) {
        const glm::vec3 s = camera->WorldToScreenPoint(o->GetTransform().Position());
        return glm::vec2(s.x, s.y);
    };
    glm::vec2 at = _handPoint;
    Engine::SceneObject* target = nullptr;
    if (piece && slot) {
        // At the piece, glide to the slot, at the slot, jump back.
        const float cycle = 2.0f * PointSeconds + GlideSeconds;
        // Time within the current round, which is two holds with one glide between them.
        const float t = std::fmod(_handClock, cycle);
        const glm::vec2 from = screen(piece), to = screen(slot);
        if (t < PointSeconds) {
            at = from;
            target = piece;
        } else if (t < PointSeconds + GlideSeconds) {
            const float u = (t - PointSeconds) / GlideSeconds;
            // Smoothstep, slow at both ends: a quarter of the time covers about 0.16 of the way,
            // half the time covers half.
            at = from + (to - from) * (u * u * (3.0f - 2.0f * u));
            target = slot;
        } else {
            at = to;
            target = slot;
        }
    } else {
        at = screen(slot);
        target = slot;
    }
    _handPoint = at;
    _handTarget = target;
    // A little tap in the air over the target.
    const float bob =
        BobPixels * 0.5f * (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * BobHz * _handClock));
    Engine::Transform& t = Require(*this, &PuzzleHint::rectHand).Owner().GetTransform();
    // Screen coordinates are written straight into the position, so the hand's canvas must use the
    // same units as WorldToScreenPoint; its own z is kept.
    t.SetPosition({at.x, at.y - bob, t.Position().z});
}

// --- registration --------------------------------------------------------------------------------

void PuzzleHint::Register(Engine::TypeRegistry& r) {
    r.Register<PuzzleHint>("Game.PuzzleHint")
        .Field("ctlRopeGame", &PuzzleHint::ctlRopeGame)
        .Field("objPanel", &PuzzleHint::objPanel)
        .Optional()
        .Field("rectHand", &PuzzleHint::rectHand)
        .Optional()
        .Field("prefKey", &PuzzleHint::prefKey);
}

}  // namespace Game
