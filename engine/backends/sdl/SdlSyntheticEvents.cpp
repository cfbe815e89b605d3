/*
 * Builds each event from a zeroed SDL_Event, fills in the fields for its type and queues it
 * through Push. Nothing takes effect until the queue is next polled.
 */
#include "engine/backends/sdl/SdlSyntheticEvents.h"

#include <SDL.h>

namespace Engine::SdlSyntheticEvents {
namespace {
// SDL_PushEvent returns 1 when queued, 0 when an event filter drops it and a negative number on
// failure, so both of the latter become false. SDL copies the event, so the caller's local may go
// out of scope.
bool Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&e) == 1;
}
}  // namespace

bool MouseButton(std::uint32_t windowId, bool down, glm::vec2 point) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    // Any id but SDL_TOUCH_MOUSEID will do; SdlEventPump ignores that one.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // SDL mouse positions are whole numbers, so the cast drops the fraction: 10.9 becomes 10.
    e.button.x = static_cast<Sint32>(point.x);
    e.button.y = static_cast<Sint32>(point.y);
    return Push(e);
}

bool MouseMotion(std::uint32_t windowId, glm::vec2 point) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.which = 0;
    e.motion.x = static_cast<Sint32>(point.x);
    e.motion.y = static_cast<Sint32>(point.y);
    return Push(e);
}

bool Finger(std::int64_t fingerId, FingerPhase phase, glm::vec2 normalized) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN
             : phase == FingerPhase::Up ? SDL_FINGERUP
                                        : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = normalized.x;
    e.tfinger.y = normalized.y;
    e.tfinger.pressure = phase == FingerPhase::Up ? 0.0f : 1.0f;
    return Push(e);
}

bool CloseRequest() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

bool EscapeKey() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    // SdlEventPump tests this key symbol, not the scancode.
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    return Push(e);
}

}  // namespace Engine::SdlSyntheticEvents
