// The standalone puzzle scene (content/scenes/puzzle.json) with its board slid in and the
// puzzle enabled, and the gestures a player makes on it: taps, drags and button clicks, all
// through the real input path at the screen points of what they aim at.
#pragma once

#include <string>
#include <string_view>

#include "TangleFixture.h"
#include "engine/ui/UiRect.h"
#include "src/tangle/BoardController.h"
#include "src/tangle/PuzzleSceneController.h"

namespace TestSupport {

class PuzzleSceneTest : public TestSupport::TangleFixture {
protected:
    void SetUp() override {
        TangleFixture::SetUp();
        Prepare();
        LoadContent("scenes/puzzle.json");
        game = &FindComponent<Game::RopeGameController>("TangleBoard");
        scene = &FindComponent<Game::PuzzleSceneController>("Puzzle Scene");
        Frames(45);  // the board slides in and the runner's arrival enables the puzzle
        ASSERT_TRUE(game->IsEnabled()) << "enabled by the runner in the board's trigger volume";
        ASSERT_NE(game->PlayerCamera(), nullptr);
    }
    Engine::SceneObject& Piece(int n) {
        return Find("TangleBoard/Face/Puzzle/Row/Button" + std::to_string(n));
    }
    Engine::SceneObject& Slot(int n) {
        return Find("TangleBoard/Face/Puzzle/Row/Cube" + std::to_string(n));
    }
    // Taps the object and runs frames until the move it started has ended (at most 1 s).
    void TapAndSettle(const Engine::SceneObject& target) {
        Tap(*game->PlayerCamera(), target);
        for (int i = 0; i < 30 && game->IsMoveWaiting(); ++i) Frame();
    }
    void ShowLayout(int layout) {
        scene->ShowLayout(layout);
        Frames(20);  // the slide in
    }
    // Taps the centre of a UI button: pressed, then released on it.
    void Click(std::string_view path) {
        const auto corners = FindComponent<Engine::UiRect>(path).WorldCorners();
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        while (Engine::Input::QueuedCount() > 0) Frame();
        Engine::Input::QueueTap({centre.x, centre.y});
        Frames(2);
    }
    glm::vec3 LocalOf(int piece) { return Piece(piece).GetTransform().LocalPosition(); }

    // Presses at one world point, holds until the lift is up, moves over a few frames to
    // another and lets go there; runs the frame of the release.
    void Drag(glm::vec3 from, glm::vec3 to, bool waitForTheLift = true) {
        const Engine::Camera& camera = *game->PlayerCamera();
        const auto screen = [&](glm::vec3 p) {
            const glm::vec3 s = camera.WorldToScreenPoint(p);
            return glm::vec2(s.x, s.y);
        };
        while (Engine::Input::QueuedCount() > 0) Frame();
        Engine::Input::Queue({Engine::PointerEvent::Kind::Press, screen(from)});
        Frame();
        for (int i = 0; waitForTheLift && i < 30 && game->IsMoveWaiting(); ++i) Frame();
        for (int step = 1; step <= 4; ++step) {
            const float t = static_cast<float>(step) / 4.0f;
            Engine::Input::Queue(
                {Engine::PointerEvent::Kind::Move, screen(from + (to - from) * t)});
            Frame();
        }
        Engine::Input::Queue({Engine::PointerEvent::Kind::Release, screen(to)});
        Frame();
    }
    void Settle() {
        for (int i = 0; i < 40 && game->IsMoveWaiting(); ++i) Frame();
    }
    glm::vec3 WorldOf(const Engine::SceneObject& o) { return o.GetTransform().Position(); }

    // Before the scene loads, with the content root set.
    virtual void Prepare() {}

    Game::RopeGameController* game = nullptr;
    Game::PuzzleSceneController* scene = nullptr;
};

}  // namespace TestSupport
