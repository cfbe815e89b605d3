// The tangle board that carries the puzzle: it slides in front of the player's camera when
// shown (laying out the puzzle first), slides away and deactivates when hidden, and enables
// the puzzle controller 0.5 s after a volume enters the board's trigger volume.
//
// Placement: targets are computed from the camera object's world position but applied as
// the board's local position, so the board is a root object (or under a parent at the
// origin without rotation or scale). The board must be active at scene start: its
// first-frame hook hides it, and a board that first became active later would hide itself
// right after its first show.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/motion/Tween.h"
#include "src/tangle/RopeGameController.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class BoardController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // Offsets from the camera object's world position.
    static constexpr glm::vec3 SlideInStart{-30.0f, -9.0f, 8.8f};
    static constexpr glm::vec3 ShownOffset{0.0f, -9.0f, 8.8f};
    static constexpr glm::vec3 SlideOutEnd{30.0f, -9.0f, 8.8f};
    static constexpr float SlideSeconds = 0.6f;
    static constexpr float EnableDelaySeconds = 0.5f;

    // --- operations -------------------------------------------------------------------------
    // Hides the board (as the first-frame hook does).
    void Init();
    // Lays out the puzzle and slides the board in from the left. The caller activates the
    // board's object first. A slide out still running is ended where it is, so that its
    // completion cannot deactivate the board just shown.
    void ShowObject();
    // Slides the board out to the right, then deactivates its object.
    void HideObject();

    // --- state (read-only) ------------------------------------------------------------------
    RopeGameController* RopeGame() const { return ctlRopeGame.TryGet(); }
    Engine::SceneObject* PlayerCameraObject() const { return objPlayerCamera.TryGet(); }
    bool IsSlidingOut() const { return _slideOut.IsRunning(); }

protected:
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void SetGameEnable();

    Engine::Link<RopeGameController> ctlRopeGame;
    Engine::Link<Engine::SceneObject> objPlayerCamera;
    Engine::TweenHandle _slideOut;
};

}  // namespace Game
