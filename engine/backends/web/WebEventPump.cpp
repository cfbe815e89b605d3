/*
 * Browser callbacks reach the pump through their user pointer and pass pointer events to Input as
 * they happen, so PollInput has no queue of its own to drain. Mouse and touch take separate ways
 * in, Mouse and Touch, and meet in Queue, which maps canvas points to the screen. A finger that is
 * down shuts the mouse out. Page visibility pauses and resumes the world.
 */
#include "engine/backends/web/WebEventPump.h"

#include <emscripten/html5.h>

#include <fmt/format.h>

#include "engine/backends/web/WebCanvas.h"
#include "engine/backends/web/WebPage.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace Engine {
namespace {

using Kind = PointerEvent::Kind;
using Phase = PrimaryTouch::Phase;

const char* const Document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
constexpr unsigned short LeftButton = 0;

WebEventPump& Pump(void* user) {
    return *static_cast<WebEventPump*>(user);
}

// Serves listeners on both the canvas and the document, so it uses viewport coordinates, which
// mean the same for either, and converts them to canvas points.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebEventPump& pump = Pump(user);
    const glm::vec2 client(static_cast<float>(e->clientX), static_cast<float>(e->clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != LeftButton) return EM_FALSE;
            pump.Mouse(Kind::Press, pump.Canvas().FromViewport(client));
            return EM_TRUE;  // no text selection or drag of the canvas
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // The listener is on the document, so releases of presses made elsewhere on the page
            // arrive too; only one that ends a press on the canvas counts.
            if (e->button != LeftButton || !pump.MouseHeld()) return EM_FALSE;
            pump.Mouse(Kind::Release, pump.Canvas().FromViewport(client));
            return EM_FALSE;
        default:
            pump.Mouse(Kind::Move, pump.Canvas().FromViewport(client));
            return EM_FALSE;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebEventPump& pump = Pump(user);
    // A cancelled touch falls through to Up as well, so a finger the browser takes away does not
    // leave the pointer pressed.
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                                                             : Phase::Up;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are down but took no part in this event.
        if (!t.isChanged) continue;
        // Target coordinates are already relative to the canvas, where the touch listeners sit, so
        // FromViewport is not needed.
        pump.Touch(t.identifier, phase,
                   {static_cast<float>(t.targetX), static_cast<float>(t.targetY)});
    }
    // Handled: the browser makes no mouse events of it and neither scrolls nor zooms.
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Pump(user).SetHidden(e->hidden);
    return EM_FALSE;
}

}  // namespace

WebEventPump::WebEventPump(WebCanvas& canvas, Display& display)
    : _canvas(canvas), _display(display) {
    // Resets before listening, so the reset cannot wipe an event from the new listeners.
    Input::Reset();
    Listen(true);
}

WebEventPump::~WebEventPump() {
    // The listeners hold a bare pointer to this pump, so they must go before it does.
    Listen(false);
}

// Registers this pump's listeners, or removes them.
void WebEventPump::Listen(bool on) {
    const char* c = _canvas.Selector().c_str();
    void* user = on ? this : nullptr;
    // Emscripten removes a listener when its callback is set to null, so one list of calls serves
    // both directions.
    const auto mouse = on ? OnMouse : nullptr;
    const auto touch = on ? OnTouch : nullptr;
    emscripten_set_mousedown_callback(c, user, EM_TRUE, mouse);
    // Moves and releases are heard on the whole document, so a drag that leaves the canvas still
    // moves and ends.
    emscripten_set_mousemove_callback(Document, user, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(Document, user, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(c, user, EM_TRUE, touch);
    emscripten_set_touchmove_callback(c, user, EM_TRUE, touch);
    emscripten_set_touchend_callback(c, user, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(c, user, EM_TRUE, touch);
    emscripten_set_visibilitychange_callback(user, EM_TRUE, on ? OnVisibility : nullptr);
}

void WebEventPump::PollInput() {
    // Fit reports only a change it makes itself; the second test catches a display that disagrees
    // with a buffer already at the right size.
    if (_canvas.Fit() || _display.WindowSize() != _canvas.PixelSize())
        _display.SetWindowSize(_canvas.PixelSize());
    Input::BeginFrame();
}

void WebEventPump::Queue(Kind kind, glm::vec2 canvasPoint) {
    // CSS sizes may be fractional and the Display takes whole ones: map through the drawing
    // buffer's pixels.
    const glm::ivec2 pixels = _canvas.PixelSize();
    // A canvas 360.5 points wide at a ratio of 2 has 721 pixels, a factor of 2, so x = 100 maps to
    // pixel 200.
    const glm::vec2 toPixels = glm::vec2(pixels) / _canvas.PointSize();
    const PointerEvent event{kind, _display.WindowToScreen(canvasPoint * toPixels, pixels)};
    Input::Queue(event);
    // Moves are too frequent to be worth publishing; they end here, already queued.
    if (kind == Kind::Move) return;
    // Presses and releases as the game gets them, for the page and its tests.
    const glm::ivec2 screen = _display.ScreenSize();
    WebPage::Publish("pointer",
                     fmt::format(R"({{"kind":"{}","x":{:.1f},"y":{:.1f},"screen":[{},{}]}})",
                                 kind == Kind::Press ? "press" : "release", event.position.x,
                                 event.position.y, screen.x, screen.y),
                     true);
}

void WebEventPump::Mouse(Kind kind, glm::vec2 canvasPoint) {
    if (_touch.IsDown()) return;  // a finger drives the pointer
    // OnMouse reads this through MouseHeld to decide whether a later release belongs to the
    // canvas.
    if (kind == Kind::Press) _mouseHeld = true;
    if (kind == Kind::Release) _mouseHeld = false;
    Queue(kind, canvasPoint);
}

void WebEventPump::Touch(std::int64_t finger, Phase phase, glm::vec2 canvasPoint) {
    // The filter returns nothing for a finger event that should not affect the pointer, and then
    // nothing is queued.
    if (const auto kind = _touch.Filter(finger, phase)) Queue(*kind, canvasPoint);
}

void WebEventPump::SetHidden(bool hidden) {
    // Repeated reports of the same state stop here, so the world gets one call for each change.
    if (hidden == _paused) return;
    _paused = hidden;
    if (World* world = World::TryCurrent()) world->SendPause(hidden);
}

}  // namespace Engine
