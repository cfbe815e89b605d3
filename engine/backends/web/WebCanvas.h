// The page's canvas and its WebGL 2 context, current for this object's life (the GLES 3
// backend draws on it; the browser shows each frame when the frame's callback returns). Sizes:
// points are CSS pixels, in which pointer positions arrive; pixels are the drawing buffer,
// which Fit keeps at the CSS size times the device pixel ratio. One exists at a time.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace Engine {

class WebCanvas {
public:
    // `selector` names the canvas ("#canvas"). Throws std::runtime_error when the page has no
    // such canvas or the browser gives it no WebGL 2 context.
    explicit WebCanvas(std::string selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    const std::string& Selector() const { return _selector; }
    glm::vec2 PointSize() const;
    glm::ivec2 PixelSize() const;
    // Sizes the drawing buffer to the canvas's CSS size at the device pixel ratio; true when
    // the pixel size changed.
    bool Fit();
    // A point of the viewport (CSS pixels from its top-left, as mouse events give them) in
    // canvas points from the canvas's top-left.
    glm::vec2 FromViewport(glm::vec2 point) const;

private:
    std::string _selector;
    int _context = 0;
};

}  // namespace Engine
