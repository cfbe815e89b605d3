#include "engine/backends/web/WebEventPump.h"

#include <emscripten/html5.h>

#include "engine/backends/web/WebCanvas.h"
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

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebEventPump& pump = Pump(user);
    const glm::vec2 client(static_cast<float>(e->clientX), static_cast<float>(e->clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != LeftButton) return EM_FALSE;
            pump.Mouse(Kind::Press, pump.Canvas().FromViewport(client));
            return EM_TRUE;  // no text selection or drag of the canvas
        case EMSCRIPTEN_EVENT_MOUSEUP:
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
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                                                             : Phase::Up;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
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
    Input::Reset();
    const char* c = _canvas.Selector().c_str();
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(Document, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(Document, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

WebEventPump::~WebEventPump() {
    const char* c = _canvas.Selector().c_str();
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(Document, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(Document, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

void WebEventPump::PollInput() {
    if (_canvas.Fit() || _display.WindowSize() != _canvas.PixelSize())
        _display.SetWindowSize(_canvas.PixelSize());
    Input::BeginFrame();
}

void WebEventPump::Queue(Kind kind, glm::vec2 canvasPoint) {
    const glm::vec2 points = _canvas.PointSize();
    // The Display maps whole window points; keep the fraction by scaling to pixels first.
    const glm::vec2 pixels = glm::vec2(_canvas.PixelSize());
    const glm::vec2 scale = pixels / points;
    Input::Queue({kind, _display.WindowToScreen(canvasPoint * scale, glm::ivec2(pixels))});
}

void WebEventPump::Mouse(Kind kind, glm::vec2 canvasPoint) {
    if (_touch.IsDown()) return;  // a finger drives the pointer
    if (kind == Kind::Press) _mouseHeld = true;
    if (kind == Kind::Release) _mouseHeld = false;
    Queue(kind, canvasPoint);
}

void WebEventPump::Touch(std::int64_t finger, Phase phase, glm::vec2 canvasPoint) {
    if (const auto kind = _touch.Filter(finger, phase)) Queue(*kind, canvasPoint);
}

void WebEventPump::SetHidden(bool hidden) {
    if (hidden == _paused) return;
    _paused = hidden;
    if (World* world = World::TryCurrent()) world->SendPause(hidden);
}

}  // namespace Engine
