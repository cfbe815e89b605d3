/*
 * Turns queued pointer events into one state that stays fixed for a frame. Queue appends to a
 * process-wide deque, BeginFrame drains it into a state that is just as shared, and the getters
 * only read that state. An event queued after BeginFrame therefore stays unseen until the next
 * call.
 */
#include "engine/input/Input.h"

#include <deque>

namespace Engine {
namespace {

struct PointerState {
    bool down = false;
    bool pressed = false;
    bool released = false;
    bool moved = false;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

PointerState g_state;
std::deque<PointerEvent> g_queue;

}  // namespace

bool Input::GetPointerDown() {
    return g_state.pressed;
}
bool Input::GetPointer() {
    return g_state.down;
}
bool Input::GetPointerUp() {
    return g_state.released;
}
bool Input::PointerMoved() {
    return g_state.moved;
}
glm::vec2 Input::PointerPosition() {
    return g_state.position;
}
glm::vec2 Input::PointerDelta() {
    return g_state.delta;
}

void Input::Queue(const PointerEvent& event) {
    g_queue.push_back(event);
}

void Input::QueueTap(glm::vec2 position) {
    Queue({PointerEvent::Kind::Press, position});
    Queue({PointerEvent::Kind::Release, position});
}

void Input::BeginFrame() {
    // The delta runs from here to the last position applied, so moves within a frame add up: (10,
    // 10) through (14, 10) to (13, 12) gives (3, 2).
    const glm::vec2 start = g_state.position;
    g_state.pressed = g_state.released = false;
    bool transitioned = false;
    while (!g_queue.empty()) {
        const PointerEvent& e = g_queue.front();
        if (e.kind == PointerEvent::Kind::Press) {
            // A second transition waits for the next frame; a press while down is a duplicate.
            if (g_state.down) {
                g_state.position = e.position;
            } else {
                // The event stays at the front, unpopped, and opens the next call. A queued press,
                // release and press thus take three calls.
                if (transitioned) break;
                transitioned = true;
                g_state.down = g_state.pressed = true;
                g_state.position = e.position;
            }
        } else if (e.kind == PointerEvent::Kind::Release) {
            if (g_state.down) {
                if (transitioned) break;
                transitioned = true;
                g_state.down = false;
                g_state.released = true;
            }
            // A release while already up changes only the position and leaves the frame's one
            // transition unused.
            g_state.position = e.position;
        } else {
            g_state.position = e.position;
        }
        g_queue.pop_front();
    }
    g_state.delta = g_state.position - start;
    g_state.moved = g_state.delta != glm::vec2(0.0f);
}

void Input::Reset() {
    g_state = PointerState{};
    g_queue.clear();
}

std::size_t Input::QueuedCount() {
    return g_queue.size();
}

}  // namespace Engine
