// The bot: plays the race as a person at the screen would, through the real input path
// only. At the end of each frame it looks at what the frame showed and may queue one tap (a
// pointer press and release at a screen point, seen in the next frames) for the pointer
// input, exactly as a finger or a mouse would: a piece or slot of the puzzle in front of the
// camera (as TangleSolver chooses), or the result screen's button once it stands still.
// During the fades, the countdown and the running it waits. It calls no game operation.
//
// With `drag`, it lifts each piece by pressing on it and carries it by dragging: it holds
// the pointer down until the piece is up, moves it over a few frames to the slot and lets
// go there, through the same input path as a finger. Put backs and the result stay taps.
//
// Taps keep a person's pace: `tapDelay` seconds of game time after the previous tap, and
// after something new comes in sight (a board, the result screen). It never taps again
// before its previous tap has been released. Headless, game time is the frame clock, so a
// run with the same seed plays the same taps.
//
// The caller owns it and adds it to the FrameLoop (after the shell) for as long as it plays.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Link.h"
#include "engine/loop/FrameLoop.h"

namespace Engine {
class Button;
}

namespace Game {

class BoardController;
class ResultController;

class RaceBot : public Engine::FrameSystem {
public:
    static constexpr float DefaultTapDelay = 0.4f;
    static constexpr int DragFrames = 6;  // frames of pointer moves from piece to slot

    // Throws std::invalid_argument for a delay that is negative or not a number.
    explicit RaceBot(float tapDelay = DefaultTapDelay, bool drag = false);

    // Step 11: looks at the finished frame, and taps when it is time.
    void Present() override;

    // --- what it did (tools and tests) ------------------------------------------------------
    int Taps() const { return _taps; }
    int Drags() const { return _drags; }  // carries made by dragging
    float TapDelay() const { return _tapDelay; }
    bool IsDragging() const { return _drag.has_value(); }

private:
    enum class Sight { Nothing, Board, Result };
    struct Look {
        Sight sight = Sight::Nothing;
        std::optional<glm::vec2> tap;  // where to tap now, if anywhere
        bool isLift = false;           // the tap would lift a piece
    };
    // A drag under way: pressed at `from`, moving towards the slot once the piece is up.
    struct Drag {
        glm::vec2 from{0.0f};
        glm::vec2 at{0.0f};
        std::optional<glm::vec2> to;
        int step = 0;
    };
    void StartDrag(glm::vec2 at);
    void ContinueDrag();
    Look LookAtScreen();
    Look LookAtBoard(BoardController& board);
    Look LookAtResult();

    float _tapDelay;
    bool _isDragMode;
    int _taps = 0;
    int _drags = 0;
    std::optional<Drag> _drag;
    Sight _sight = Sight::Nothing;
    double _readyAt = 0.0;          // game time of the next tap at the earliest
    std::uint64_t _quietUntil = 0;  // frame from which the previous tap has been released
    Engine::Link<BoardController> _board;
    Engine::Link<ResultController> _result;
    std::optional<glm::vec2> _lastButton;  // where the result button stood a frame ago
};

}  // namespace Game
