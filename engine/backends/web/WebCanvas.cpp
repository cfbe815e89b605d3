#include "engine/backends/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {
namespace {

// clang-format off
EM_JS(int, CanvasOrigin, (const char* selector, double* x, double* y), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    var r = canvas.getBoundingClientRect();
    HEAPF64[x >> 3] = r.left;
    HEAPF64[y >> 3] = r.top;
    return 1;
});
// clang-format on

}  // namespace

WebCanvas::WebCanvas(std::string selector) : _selector(std::move(selector)) {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(_selector.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS)
        throw std::runtime_error("the page has no canvas " + _selector);
    // web/page.js warms the browser's WebGL up with the same attributes: change both alike.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    // The renderer multisamples the scene itself, as on the desktop; the UI needs none.
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // Enabling every extension the browser offers costs a round trip to the GPU process
    // for several of them (tens of ms on a software renderer); the renderer needs only
    // WebGL 2 itself, and the timer queries --stats reads.
    attributes.enableExtensionsByDefault = EM_FALSE;
    _context = emscripten_webgl_create_context(_selector.c_str(), &attributes);
    if (_context <= 0) throw std::runtime_error("the browser gives the canvas no WebGL 2 context");
    if (emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(_context);
        throw std::runtime_error("the canvas's WebGL 2 context cannot be made current");
    }
    emscripten_webgl_enable_extension(_context, "EXT_disjoint_timer_query_webgl2");
    Fit();
}

WebCanvas::~WebCanvas() {
    emscripten_webgl_make_context_current(0);
    emscripten_webgl_destroy_context(_context);
}

glm::vec2 WebCanvas::PointSize() const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(_selector.c_str(), &w, &h);
    // A canvas that is not laid out measures 0; the floor of 1 keeps WebEventPump::Queue from
    // dividing by zero.
    return {static_cast<float>(std::max(w, 1.0)), static_cast<float>(std::max(h, 1.0))};
}

glm::ivec2 WebCanvas::PixelSize() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(_selector.c_str(), &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

bool WebCanvas::Fit() {
    const glm::vec2 points = PointSize();
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    // Rounds to the nearest pixel: 333 points at a ratio of 1.5 make 499.5, so 500 pixels.
    const glm::ivec2 wanted(std::max(1, static_cast<int>(std::lround(points.x * ratio))),
                            std::max(1, static_cast<int>(std::lround(points.y * ratio))));
    // Setting a canvas's size clears it even when the size is the same, so an equal size is left
    // alone.
    if (wanted == PixelSize()) return false;
    emscripten_set_canvas_element_size(_selector.c_str(), wanted.x, wanted.y);
    return true;
}

glm::vec2 WebCanvas::FromViewport(glm::vec2 point) const {
    double x = 0, y = 0;
    // With the canvas gone from the page, the point comes back unchanged. Otherwise, with the
    // canvas at (100, 50), the viewport point (130, 90) becomes (30, 40).
    if (!CanvasOrigin(_selector.c_str(), &x, &y)) return point;
    return point - glm::vec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace Engine
