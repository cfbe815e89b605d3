// Plays the race scene (content/scenes/main.json) as a player does, through the real input
// path: taps are synthetic pointer presses at the screen points where the player's camera
// shows the puzzle's pieces and slots, or where the result screen's button stands. It knows
// the scene's paths and reads what a player would see; the test decides what to expect.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "src/game/CharacterMoveController.h"
#include "src/game/GameData.h"
#include "src/tangle/BoardController.h"
#include "src/tangle/RopeGameController.h"
#include "support/TangleTapper.h"

namespace TestSupport {

class RaceDriver {
public:
    static constexpr int RunnerCount = 5;
    static constexpr int Player = 2;
    static constexpr float BoardZ[] = {40, 80, 120, 160, 200};

    explicit RaceDriver(std::function<void()> frame) : _frame(std::move(frame)) {}

    // --- the scene ------------------------------------------------------------------------
    static Engine::SceneObject& At(const std::string& path) {
        Engine::SceneObject* o = Engine::World::Current().ActiveScene().Find(path);
        if (!o) throw std::runtime_error("the race scene has no '" + path + "'");
        return *o;
    }
    static Engine::SceneObject& RunnerObject(int no) {
        return At("Runners/Runner" + std::to_string(no));
    }
    static Game::CharacterMoveController& Runner(int no) {
        return *RunnerObject(no).GetComponent<Game::CharacterMoveController>();
    }
    static glm::vec3 Position(int no) { return RunnerObject(no).GetTransform().Position(); }
    static bool Stopped(int no) { return Runner(no).MoveAmount() == glm::vec3(0.0f); }
    static Engine::SceneObject& Board() { return At("TangleBoard"); }
    static Game::RopeGameController& Puzzle() {
        return *Board().GetComponent<Game::RopeGameController>();
    }
    static Engine::Camera& PlayerCamera() {
        return *At("CameraRig/Main Camera").GetComponent<Engine::Camera>();
    }
    // Where the board stands once it has slid in.
    static glm::vec3 ShownBoardPosition() {
        return At("CameraRig/Main Camera").GetTransform().Position() +
               Game::BoardController::ShownOffset;
    }
    static double Now() { return Engine::Time::GameTime(); }

    // --- time -----------------------------------------------------------------------------
    // Frames until `done` holds; false after `seconds` of game time without.
    template <class F>
    bool RunUntil(F&& done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) return false;
            Step();
        }
        return true;
    }
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) Step();
    }
    // One frame, with the watcher (if any) called after it.
    void Step() {
        _frame();
        if (_watch) _watch();
    }
    // Called after every frame the driver runs (the test's recorders).
    void Watch(std::function<void()> watch) { _watch = std::move(watch); }

    // --- taps -----------------------------------------------------------------------------
    // A press and release at a screen point; runs the frame in which the press is seen.
    void TapScreen(glm::vec2 screen) {
        Engine::Input::QueueTap(screen);
        Step();
        ++_taps;
    }
    void TapWorld(glm::vec3 world) {
        const glm::vec3 s = PlayerCamera().WorldToScreenPoint(world);
        if (s.z <= 0.0f) throw std::runtime_error("a tap behind the player's camera");
        TapScreen({s.x, s.y});
    }
    // A screen-space UI element: its canvas's world is screen pixels.
    void TapUi(const std::string& path) {
        const glm::vec3 p = At(path).GetTransform().Position();
        TapScreen({p.x, p.y});
    }
    int Taps() const { return _taps; }

    // --- a player's moves -----------------------------------------------------------------
    // Solves the board in front of the camera by carrying its pieces into order.
    bool SolveBoard() {
        TangleTapper tapper(
            Puzzle(), [this] { Step(); }, [this](glm::vec3 p) { TapWorld(p); });
        return tapper.Solve();
    }
    // A button clicks on the release, in the frame after the press.
    void ConfirmResult() {
        TapUi("Canvas/Result/Panel/Button");
        Step();
    }

private:
    std::function<void()> _frame;
    std::function<void()> _watch;
    int _taps = 0;
};

}  // namespace TestSupport
