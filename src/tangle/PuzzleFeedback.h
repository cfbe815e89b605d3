// How the puzzle answers each touch, around its rules and never inside them: the lifted
// piece glows, the slots it can go to light up (the one under a dragged piece more), every
// lift, drop, put back and push down has its sound, and a carry that leaves the ropes crossed
// shakes the board's frame, and the piece just dropped with it, with a soft "not yet". Pieces
// carried onto one slot stack visibly, the latest on top, and their colliders move with what is
// seen, so a tap hits the piece in front; a dragged piece comes in front of the ropes.
//
// It listens to the puzzle controller and changes only what is drawn or hit: a piece's
// "Body" child (its picture, with the rope's end on it), its "Glow" child, its collider's
// centre, the slots' colours and the shaken objects' local positions. The x the rules compare
// stays the slot's: the shaken objects must not hold the pieces or slots (a carry that starts
// during the shake would aim at a slot's shaken x). Sounds play through the audio manager; an empty
// name plays nothing.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Link.h"
#include "src/tangle/RopeGameController.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class PuzzleFeedback : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // Before the ropes' late hooks, so that a rope's end meets the stacked piece this frame.
    static constexpr int UpdateOrder = -10;

    // --- fields (scene-set) -----------------------------------------------------------------
    Engine::Link<RopeGameController> ctlRopeGame;
    // The frame's parts, shaken sideways after a wrong carry.
    std::vector<Engine::Link<Engine::SceneObject>> objShakeList;
    std::string liftSe = "lift";
    std::string dropSe = "drop";
    std::string putBackSe = "put_back";
    std::string pushSe = "push_down";
    std::string notYetSe = "not_yet";
    std::string overSe = "slot_tick";    // a dragged piece comes over a slot
    std::string boardInSe = "board_in";  // the board is laid out and slides in
    float volume = 0.8f;
    float notYetVolume = 0.5f;
    Engine::Color slotLitColor{0.55f, 0.8f, 0.55f, 1.0f};  // a slot the piece can go to
    Engine::Color slotOverColor{0.4f, 0.9f, 0.35f, 1.0f};  // the one it is over or going to
    // A stacked piece's offset per piece below it, in the piece's local space: up by a
    // piece's height and towards the camera, in front of the ropes that hang past it.
    glm::vec3 stackStep{0.0f, 0.9f, -1.4f};
    float shakeSeconds = 0.35f;
    float shakeDistance = 0.08f;  // local units of the shaken object

    // --- state (read-only) ------------------------------------------------------------------
    // How many pieces a piece stands on (0 when alone or missing).
    int StackLevel(const Engine::SceneObject& piece) const;
    bool IsShaking() const { return _shakeLeft > 0.0f; }

protected:
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Piece {
        Engine::Link<Engine::SceneObject> object;
        Engine::Link<Engine::SceneObject> body;
        Engine::Link<Engine::SceneObject> glow;
        glm::vec3 bodyAt{0.0f};      // the body's own local position
        glm::vec3 colliderAt{0.0f};  // the collider's own centre
        int stamp = 0;               // order of arrival on its slot (0: laid out)
        int level = 0;
        glm::vec3 offset{0.0f};  // shown now, easing towards level * stackStep
    };
    struct Slot {
        Engine::Link<Engine::SceneObject> object;
        Engine::Color color;  // its own
    };

    void Collect();
    void OnMove(const PuzzleEvent& event);
    void Play(const std::string& clip, float atVolume);
    void UpdateStacks(float shake);
    void UpdateLights();
    // The shake's sideways offset now (0 when still), advancing its clock.
    float UpdateShake();
    Piece* Find(const Engine::SceneObject* object);

    std::vector<Piece> _pieces;
    std::vector<Slot> _slots;
    int _listener = 0;
    int _stamps = 0;
    Engine::Link<Engine::SceneObject> _carried;  // between a carry and its drop
    float _carryX = 0.0f;
    Engine::Link<Engine::SceneObject> _carrySlot;
    float _shakeLeft = 0.0f;
    Engine::Link<Engine::SceneObject> _shakenPiece;  // the piece that made the wrong carry
    std::vector<glm::vec3> _shakeHomes;              // each shaken object's own local position
};

}  // namespace Game
