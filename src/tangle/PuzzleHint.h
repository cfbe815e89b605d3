// Teaches the puzzle on the screen: a short hint while the board stands in front of the
// camera, and on the first board of a player's first race a hand that points at a piece to
// lift and a slot to carry it to, until the first carry. The preference key remembers that
// the hand was followed, so it never comes back on this install.
//
// The hand is a UI rectangle of a screen-space canvas (its pivot at the fingertip); the
// hint panel any UI object. Both are only shown and hidden; their looks are content.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/ui/UiRect.h"
#include "src/tangle/RopeGameController.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class PuzzleHint : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    static constexpr float PointSeconds = 1.0f;  // at the piece, then at the slot
    static constexpr float GlideSeconds = 0.45f;

    // --- fields (scene-set) -----------------------------------------------------------------
    Engine::Link<RopeGameController> ctlRopeGame;
    Engine::Link<Engine::SceneObject> objPanel;  // the hint, shown with the board
    Engine::Link<Engine::UiRect> rectHand;       // the first-time hand
    std::string prefKey = "PuzzleHandShown";

    // --- state (read-only) ------------------------------------------------------------------
    bool IsHintShown() const;
    bool IsHandShown() const;
    // Where the hand points now (screen pixels), and at which object.
    glm::vec2 HandPoint() const { return _handPoint; }
    const Engine::SceneObject* HandTarget() const { return _handTarget.TryGet(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnMove(const PuzzleEvent& event);
    bool BoardInFront() const;
    // The piece to lift and the slot that puts it in order (none when the board is missing
    // what it needs).
    bool ChooseMove(Engine::SceneObject*& piece, Engine::SceneObject*& slot) const;
    void PlaceHand();

    int _listener = 0;
    bool _isHandWanted = false;
    float _handClock = 0.0f;
    glm::vec2 _handPoint{0.0f};
    Engine::Link<Engine::SceneObject> _handTarget;
};

}  // namespace Game
