// Turns the browser's events into engine state: the left mouse button and the first touch on
// the canvas become the pointer (Input; a press starts on the canvas, its moves and release
// are followed anywhere on the page), a hidden page pauses the world (resumed when shown
// again), and in step 1 of each frame the canvas's drawing buffer follows its CSS size and
// device pixel ratio and the Display hears of the change. Events arrive between frames and
// are queued for the next. Registers its page listeners for its own life.
#pragma once

#include "engine/input/PrimaryTouch.h"
#include "engine/loop/FrameLoop.h"

namespace Engine {

class Display;
class WebCanvas;

class WebEventPump : public FrameSystem {
public:
    // Starts from a clean pointer state.
    WebEventPump(WebCanvas& canvas, Display& display);
    ~WebEventPump() override;
    WebEventPump(const WebEventPump&) = delete;
    WebEventPump& operator=(const WebEventPump&) = delete;

    // Step 1: sizes, then opens the frame's pointer state.
    void PollInput() override;

    // What the listeners do, in canvas points from the canvas's top-left.
    void Mouse(PointerEvent::Kind kind, glm::vec2 canvasPoint);
    void Touch(std::int64_t finger, PrimaryTouch::Phase phase, glm::vec2 canvasPoint);
    void SetHidden(bool hidden);

    WebCanvas& Canvas() { return _canvas; }
    bool MouseHeld() const { return _mouseHeld; }

private:
    void Listen(bool on);
    void Queue(PointerEvent::Kind kind, glm::vec2 canvasPoint);

    WebCanvas& _canvas;
    Display& _display;
    PrimaryTouch _touch;
    bool _mouseHeld = false;
    bool _paused = false;
};

}  // namespace Engine
