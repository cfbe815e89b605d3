/*
 * Drains SDL's queue once a frame and turns each event into a pointer event, a new display size, a
 * quit request or a pause of the world. Mouse events carry window points and finger events carry
 * fractions of the window, so Handle brings both to window points, passes them through ToScreen
 * and hands them to Input. Fingers first go through the touch filter, which decides whether an
 * event counts for the pointer.
 */
#include "engine/backends/sdl/SdlEventPump.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace Engine {

SdlEventPump::SdlEventPump(Display& display, std::function<WindowMetrics()> metrics)
    : _display(display), _metrics(std::move(metrics)) {
    Input::Reset();
}

void SdlEventPump::PollInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // Follows the drain, so that what Handle has just queued is in place when the frame opens.
    Input::BeginFrame();
}

// Asks for the size at each conversion, so a resize in the middle of the queue leaves no stale
// scale behind.
glm::vec2 SdlEventPump::ToScreen(glm::vec2 windowPoint) const {
    return _display.WindowToScreen(windowPoint, _metrics().points);
}

void SdlEventPump::Pause(bool paused) {
    // Minimising and going to the background can both ask for the same state; only a change
    // reaches the world. The state is recorded even when no world exists.
    if (paused == _paused) return;
    _paused = paused;
    if (World* world = World::TryCurrent()) world->SendPause(paused);
}

void SdlEventPump::Handle(const SDL_Event& event) {
    using Kind = PointerEvent::Kind;
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            // SDL follows SIZE_CHANGED with RESIZED when the user or system did the resizing; the
            // second just sets the same size again. The size comes from the metrics because the
            // event carries points, not pixels.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                _display.SetWindowSize(_metrics().pixels);
            else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Pause(true);
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                Pause(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL makes from touches. The finger cases
            // handle those touches, so letting these in would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            Input::Queue({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                          ToScreen({static_cast<float>(event.button.x),
                                    static_cast<float>(event.button.y)})});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::Queue({Kind::Move, ToScreen({static_cast<float>(event.motion.x),
                                                static_cast<float>(event.motion.y)})});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            using Phase = PrimaryTouch::Phase;
            const auto kind = _touch.Filter(static_cast<std::int64_t>(event.tfinger.fingerId),
                                            event.type == SDL_FINGERDOWN ? Phase::Down
                                            : event.type == SDL_FINGERUP ? Phase::Up
                                                                         : Phase::Move);
            // An empty result means this finger event does not concern the pointer.
            if (!kind) break;
            // SDL gives fingers as 0..1 of the window: (0.5, 0.25) in a 720 x 1280 window is the
            // point (360, 320).
            const glm::vec2 point =
                glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(_metrics().points);
            Input::Queue({*kind, ToScreen(point)});
            break;
        }
        default:
            break;
    }
}

}  // namespace Engine
