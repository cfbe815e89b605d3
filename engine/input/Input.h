// Pointer input: the state game code reads each frame (pressed this frame, held, released,
// position in screen pixels) and the queue the platform fills. Process-wide and owned by no
// one; the platform layer (SDL events, or tests) queues events and opens each frame in step 1.
//
// Positions are in screen pixels of the rendering resolution (see Screen), origin at the
// bottom-left corner, y up, so they can be passed straight to Camera::ScreenPointToRay.
//
// Each frame applies at most one press or release: a press and its release that arrive in
// the same frame are seen in two frames, so every tap is pressed for exactly one frame and
// no tap is lost. Moves between them apply in order.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>

namespace Engine {

struct PointerEvent {
    enum class Kind { Press, Move, Release };
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};  // screen pixels, bottom-left origin
    bool operator==(const PointerEvent&) const = default;
};

class Input {
public:
    // --- the frame's pointer state (game code) ----------------------------------------------
    static bool GetPointerDown();        // the primary pointer went down in this frame
    static bool GetPointer();            // the primary pointer is down
    static bool GetPointerUp();          // the primary pointer went up in this frame
    static bool PointerMoved();          // the position changed in this frame
    static glm::vec2 PointerPosition();  // last known position (held or not)
    static glm::vec2 PointerDelta();     // change of position in this frame

    // --- platform side ----------------------------------------------------------------------
    // Queues an event for the next frame.
    static void Queue(const PointerEvent& event);
    // A press and a release at one position: pressed in the next frame, released in the one after.
    static void QueueTap(glm::vec2 position);
    // Step 1: ends the previous frame's transitions and applies queued events (see above).
    static void BeginFrame();
    // Forgets every queued event and the whole state (shells and tests start from here).
    static void Reset();
    // Events still waiting for a later frame.
    static std::size_t QueuedCount();
};

}  // namespace Engine
