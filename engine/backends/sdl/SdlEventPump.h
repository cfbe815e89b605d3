// Turns SDL's events into engine state in step 1 of each frame: mouse and the first touch
// become the pointer (Input), the close button and Escape (Back on phones) ask the
// application to quit, size changes reach the Display, and going to the background or
// minimising pauses the world (resumed on return). Not owned by the loop; needs SDL's event
// subsystem running (SdlWindow starts it).
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/input/PrimaryTouch.h"
#include "engine/loop/FrameLoop.h"

union SDL_Event;

namespace Engine {

class Display;

class SdlEventPump : public FrameSystem {
public:
    struct WindowMetrics {
        glm::ivec2 points{1};  // the size event positions are given in
        glm::ivec2 pixels{1};  // the drawable size
    };

    // `metrics` reports the window's current size. Starts from a clean pointer state.
    SdlEventPump(Display& display, std::function<WindowMetrics()> metrics);

    // Step 1: handles every waiting event, then opens the frame's pointer state.
    void PollInput() override;

    // The effect of one event (PollInput's work for each).
    void Handle(const SDL_Event& event);

private:
    glm::vec2 ToScreen(glm::vec2 windowPoint) const;
    void Pause(bool paused);

    Display& _display;
    std::function<WindowMetrics()> _metrics;
    PrimaryTouch _touch;
    bool _paused = false;
};

}  // namespace Engine
