/*
 * Answers puzzle events with sounds and redraws the pieces, slots and frame once a frame. Start
 * gathers the pieces and slots, then subscribes; OnMove records stamps, the carried piece and the
 * shake clock, and LateUpdate turns that state into positions, colours and collider centres. The
 * shake is advanced first because UpdateStacks adds its offset to the piece that was dropped
 * wrongly. Stack heights are worked out afresh from world x and stamps, so no event is needed when
 * a piece leaves a slot.
 */
#include "src/tangle/PuzzleFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "src/ui/AudioManager.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

namespace {

// Pieces on one slot share its x up to float noise.
constexpr float SameX = 1e-3f;
// Share of the remaining gap closed per second: at 60 frames a second about 0.23 of it each frame.
// Frames longer than 1/14 s close it whole.
constexpr float StackEasePerSecond = 14.0f;
constexpr float ShakeHz = 11.0f;
// The frame's shake in its units, as the piece's row sees it (the row is scaled down).
constexpr float ShakePieceFactor = 4.0f;

// World x, so pieces and slots compare whatever their parents are.
float X(const Engine::SceneObject& o) {
    return o.GetTransform().Position().x;
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

void PuzzleFeedback::Start() {
    RopeGameController* game = ctlRopeGame.TryGet();
    if (!game) return;
    Collect();
    _listener = game->AddListener([this](const PuzzleEvent& e) { OnMove(e); });
}

void PuzzleFeedback::OnDestroy() {
    // The listener captures this, so it has to be removed before the component goes. An id of 0
    // means nothing was subscribed.
    if (RopeGameController* game = ctlRopeGame.TryGet(); game && _listener)
        game->RemoveListener(_listener);
    _listener = 0;
}

// Keeps the pieces in list order, which later settles ties between equal stamps. Empty links are
// left out, so an index into _pieces need not match one into MoveList.
void PuzzleFeedback::Collect() {
    const RopeGameController& game = Require(*this, &PuzzleFeedback::ctlRopeGame);
    for (const auto& link : game.MoveList()) {
        Engine::SceneObject* object = link.TryGet();
        if (!object) continue;
        Piece piece;
        piece.object = *object;
        // Without a "Body" child the piece is still counted in stacks and its collider still
        // moves, but nothing drawn is shifted and no glow is looked for.
        if (Engine::Transform* body = object->GetTransform().Find("Body")) {
            piece.body = body->Owner();
            piece.bodyAt = body->LocalPosition();
            if (Engine::Transform* glow = body->Find("Glow")) piece.glow = glow->Owner();
        }
        if (const auto* collider = object->GetComponent<Engine::Collider>())
            piece.colliderAt = collider->center;
        _pieces.push_back(piece);
    }
    if (_pieces.empty()) return;
    // Slots are sought only among the siblings of the first piece found, so the slots must share
    // its parent.
    const Engine::Transform* row = _pieces.front().object->GetTransform().Parent();
    if (!row) return;
    for (Engine::Transform* child : row->Children()) {
        if (!RopeGameController::IsSlot(child->Owner())) continue;
        // The colour is taken before any lighting, as UpdateLights returns to it when the slot
        // goes dark.
        if (const auto* mesh = child->Owner().GetComponent<Engine::MeshRenderer>())
            _slots.push_back({child->Owner(), mesh->material.color});
    }
}

PuzzleFeedback::Piece* PuzzleFeedback::Find(const Engine::SceneObject* object) {
    // The null test on object matters: without it a null argument would match a piece whose link
    // has gone empty.
    for (Piece& p : _pieces)
        if (object && p.object.TryGet() == object) return &p;
    return nullptr;
}

int PuzzleFeedback::StackLevel(const Engine::SceneObject& piece) const {
    for (const Piece& p : _pieces)
        if (p.object.TryGet() == &piece) return p.level;
    return 0;
}

// --- events ---------------------------------------------------------------------------------

void PuzzleFeedback::OnMove(const PuzzleEvent& e) {
    switch (e.move) {
        case PuzzleMove::Lift:
            Play(liftSe, volume);
            break;
        case PuzzleMove::PushDown:
            Play(pushSe, volume);
            break;
        case PuzzleMove::PutBack:
            Play(putBackSe, volume);
            break;
        case PuzzleMove::DragOver:
            if (e.slot) Play(overSe, volume * 0.6f);
            break;
        case PuzzleMove::Carry:
            _carried = e.piece;
            _carrySlot = e.slot;
            // Read once at the start of the carry; UpdateStacks counts the pieces resting at this
            // x to find the height on arrival.
            _carryX = e.slot ? X(*e.slot) : 0.0f;
            break;
        case PuzzleMove::Drop:
            // The first drop after a layout gets stamp 1, above the 0 of the pieces laid out, so
            // it lands on top of them.
            if (Piece* p = Find(e.piece)) p->stamp = ++_stamps;
            _carried = nullptr;
            _carrySlot = nullptr;
            Play(dropSe, volume);
            if (!e.solved) {
                _shakenPiece = e.piece;
                // A second wrong drop during a shake keeps the homes already stored: positions
                // read now would include the shake, and the frame would end up displaced. Missing
                // objects get a zero entry so that indexes stay in step with objShakeList.
                if (!IsShaking()) {
                    _shakeHomes.clear();
                    for (const auto& link : objShakeList) {
                        const Engine::SceneObject* shaken = link.TryGet();
                        _shakeHomes.push_back(shaken ? shaken->GetTransform().LocalPosition()
                                                     : glm::vec3(0.0f));
                    }
                }
                _shakeLeft = shakeSeconds;
                Play(notYetSe, notYetVolume);
            }
            break;
        case PuzzleMove::Layout:
            Play(boardInSe, volume);
            // With all stamps equal again, pieces sharing a slot stack in list order.
            for (Piece& p : _pieces) p.stamp = 0;
            _stamps = 0;
            _carried = nullptr;
            _carrySlot = nullptr;
            break;
    }
}

void PuzzleFeedback::Play(const std::string& clip, float atVolume) {
    if (clip.empty()) return;
    if (auto manager = AudioManager::Instance()) manager->PlaySE(clip, atVolume);
}

// --- what is drawn --------------------------------------------------------------------------

void PuzzleFeedback::LateUpdate() {
    if (!ctlRopeGame) return;
    const float shake = UpdateShake();
    UpdateStacks(shake);
    UpdateLights();
}

void PuzzleFeedback::UpdateStacks(float shake) {
    const RopeGameController& game = Require(*this, &PuzzleFeedback::ctlRopeGame);
    const Engine::SceneObject* selected = game.IsSelected() ? game.SelectedObject() : nullptr;
    const Engine::SceneObject* carried = _carried.TryGet();
    // A lifted or inactive piece holds nothing up, so those above it sink by one level.
    const auto resting = [&](const Piece& p) {
        const Engine::SceneObject* o = p.object.TryGet();
        return o && o != selected && o->ActiveInHierarchy();
    };
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        Piece& p = _pieces[i];
        Engine::SceneObject* o = p.object.TryGet();
        if (!o) continue;
        // A lifted piece keeps the height it was lifted from; a carried one takes the height
        // it will have on its slot; a resting one stands on those that came before it.
        if (o == carried) {
            // Stamps are not consulted here, since the carried piece will be the latest to arrive:
            // two pieces resting at the target give level 2.
            p.level = 0;
            for (const Piece& other : _pieces)
                if (&other != &p && resting(other) && std::abs(X(*other.object) - _carryX) < SameX)
                    ++p.level;
        } else if (o != selected) {
            p.level = 0;
            for (std::size_t j = 0; j < _pieces.size(); ++j) {
                const Piece& other = _pieces[j];
                if (j == i || !resting(other) || std::abs(X(*other.object) - X(*o)) >= SameX)
                    continue;
                // Example: pieces 0 and 2 were laid out at one x and piece 1 is dropped there with
                // stamp 1. Piece 0 gets level 0, piece 2 level 1 and piece 1 level 2.
                if (other.stamp < p.stamp || (other.stamp == p.stamp && j < i)) ++p.level;
            }
        }
        // A piece held by a drag comes in front of every rope, as a lifted-off piece would.
        const glm::vec3 held{0.0f, 0.0f, o == game.DraggedObject() ? stackStep.z : 0.0f};
        // With the default stackStep, level 2 gives (0, 1.8, -2.8), and being dragged brings z to
        // -4.2.
        const glm::vec3 target = stackStep * static_cast<float>(p.level) + held;
        const float k = std::min(1.0f, Engine::Time::DeltaTime() * StackEasePerSecond);
        // Snaps once within 0.001, since easing by a fraction would otherwise only creep closer.
        p.offset =
            glm::distance(p.offset, target) < 1e-3f ? target : p.offset + (target - p.offset) * k;
        // The piece of a wrong carry shakes its head with the frame (its body only).
        const glm::vec3 wiggle{o == _shakenPiece.TryGet() ? shake * ShakePieceFactor : 0.0f, 0, 0};
        // Built from the stored home each frame, so offsets and wiggle never add up over time.
        if (Engine::SceneObject* body = p.body.TryGet())
            body->GetTransform().SetLocalPosition(p.bodyAt + p.offset + wiggle);
        if (auto* collider = o->GetComponent<Engine::Collider>()) {
            const glm::vec3 centre = p.colliderAt + target;  // taps meet where it will stand
            // Marks the collider as changed only when its centre moves, not every frame.
            if (collider->center != centre) {
                collider->center = centre;
                collider->MarkChanged();
            }
        }
        if (Engine::SceneObject* glow = p.glow.TryGet()) {
            const bool lit = o == selected && !carried;
            if (glow->ActiveSelf() != lit) glow->SetActive(lit);
        }
    }
}

void PuzzleFeedback::UpdateLights() {
    const RopeGameController& game = Require(*this, &PuzzleFeedback::ctlRopeGame);
    const bool lit = game.IsSelected() && !game.IsDisableButton();
    // During a carry its target slot takes precedence over the slot under a drag.
    const Engine::SceneObject* over = _carrySlot ? _carrySlot.TryGet() : game.DragSlot();
    for (Slot& s : _slots) {
        Engine::SceneObject* slot = s.object.TryGet();
        if (!slot) continue;
        auto* mesh = slot->GetComponent<Engine::MeshRenderer>();
        if (!mesh) continue;
        mesh->material.color = !lit ? s.color : slot == over ? slotOverColor : slotLitColor;
    }
}

float PuzzleFeedback::UpdateShake() {
    if (_shakeLeft <= 0.0f) return 0.0f;
    // The clock stops at exactly 0, and that last pass still writes the positions: fade and dx are
    // then 0, which puts each object back on its home.
    _shakeLeft = std::max(0.0f, _shakeLeft - Engine::Time::DeltaTime());
    const float t = shakeSeconds - _shakeLeft;
    const float fade = shakeSeconds > 0.0f ? _shakeLeft / shakeSeconds : 0.0f;
    // With the defaults, the first peak comes near t = 0.023 s: fade is about 0.94, so dx is about
    // 0.075 and the piece's body moves about 0.3.
    const float dx =
        shakeDistance * fade * std::sin(2.0f * std::numbers::pi_v<float> * ShakeHz * t);
    for (std::size_t i = 0; i < objShakeList.size() && i < _shakeHomes.size(); ++i)
        if (Engine::SceneObject* shaken = objShakeList[i].TryGet())
            shaken->GetTransform().SetLocalPosition(_shakeHomes[i] + glm::vec3(dx, 0.0f, 0.0f));
    return dx;
}

// --- registration --------------------------------------------------------------------------------

void PuzzleFeedback::Register(Engine::TypeRegistry& r) {
    r.Register<PuzzleFeedback>("Game.PuzzleFeedback")
        .Field("ctlRopeGame", &PuzzleFeedback::ctlRopeGame)
        .Field("objShakeList", &PuzzleFeedback::objShakeList)
        .Field("liftSe", &PuzzleFeedback::liftSe)
        .Field("dropSe", &PuzzleFeedback::dropSe)
        .Field("putBackSe", &PuzzleFeedback::putBackSe)
        .Field("pushSe", &PuzzleFeedback::pushSe)
        .Field("notYetSe", &PuzzleFeedback::notYetSe)
        .Field("overSe", &PuzzleFeedback::overSe)
        .Field("boardInSe", &PuzzleFeedback::boardInSe)
        .Field("volume", &PuzzleFeedback::volume)
        .Field("notYetVolume", &PuzzleFeedback::notYetVolume)
        .Field("slotLitColor", &PuzzleFeedback::slotLitColor)
        .Field("slotOverColor", &PuzzleFeedback::slotOverColor)
        .Field("stackStep", &PuzzleFeedback::stackStep)
        .Field("shakeSeconds", &PuzzleFeedback::shakeSeconds)
        .Field("shakeDistance", &PuzzleFeedback::shakeDistance)
        .ExecutionOrder(PuzzleFeedback::UpdateOrder);
}

}  // namespace Game
