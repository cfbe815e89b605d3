/*
 * Holds the window size and rendering resolution and maps points between them. A Display registers
 * itself as the current one while it lives, and the static Screen queries read it, falling back to
 * defaults when there is none. The picture is fitted into the window at its own aspect ratio and
 * centred, and window points are converted through that same rectangle.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {
Display* g_display = nullptr;
}  // namespace

Display::Display(glm::ivec2 windowSize, int refreshRate) : _refreshRate(refreshRate) {
    if (g_display) throw std::logic_error("a Display exists already");
    SetWindowSize(windowSize);
    g_display = this;
}

Display::~Display() {
    if (g_display == this) g_display = nullptr;
}

Display* Display::Current() {
    return g_display;
}

void Display::SetWindowSize(glm::ivec2 pixels) {
    // At least 1 x 1, so an empty window cannot bring a zero into the scaling.
    _window = glm::max(pixels, glm::ivec2(1));
}

void Display::SetRenderingResolution(glm::ivec2 size, bool fullScreen) {
    if (size.x < 1 || size.y < 1)
        throw std::invalid_argument("rendering resolution " + std::to_string(size.x) + " x " +
                                    std::to_string(size.y) + " is not a picture size");
    _rendering = size;
    _fullScreen = fullScreen;
}

PixelRect Display::PictureRect() const {
    return FitKeepingAspect(ScreenSize(), _window);
}

glm::vec2 Display::WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowPoints) const {
    const glm::vec2 points = glm::max(glm::vec2(windowPoints), glm::vec2(1.0f));
    const glm::vec2 pixel = windowPoint * (glm::vec2(_window) / points);
    // Flips y, then scales from the picture rectangle. A screen of 800 x 400 in a 1000 x 1000
    // window fills {0, 250, 1000, 500}, so pixel (500, 500) maps to (400, 200). Points on the bars
    // fall outside the screen's range and are not clamped.
    const glm::vec2 fromBottom{pixel.x, static_cast<float>(_window.y) - pixel.y};
    const PixelRect r = PictureRect();
    const glm::vec2 screen = ScreenSize();
    return (fromBottom - glm::vec2(r.x, r.y)) * screen / glm::vec2(r.width, r.height);
}

PixelRect FitKeepingAspect(glm::ivec2 picture, glm::ivec2 window) {
    picture = glm::max(picture, glm::ivec2(1));
    window = glm::max(window, glm::ivec2(1));
    if (picture == window) return {0, 0, window.x, window.y};
    const double scale = std::min(static_cast<double>(window.x) / picture.x,
                                  static_cast<double>(window.y) / picture.y);
    // Rounding can reach 0 for a very thin picture: 1000 x 1 in a 100 x 100 window scales its
    // height to 0.1, and the clamp makes it 1.
    const int w = std::clamp(static_cast<int>(std::lround(picture.x * scale)), 1, window.x);
    const int h = std::clamp(static_cast<int>(std::lround(picture.y * scale)), 1, window.y);
    return {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

int Screen::Width() {
    return g_display ? g_display->ScreenSize().x : Display::DefaultSize.x;
}
int Screen::Height() {
    return g_display ? g_display->ScreenSize().y : Display::DefaultSize.y;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (!g_display) {
        Log::Warning("Screen.SetResolution({}, {}): no display; ignored", width, height);
        return;
    }
    g_display->SetRenderingResolution({width, height}, fullScreen);
}

// Reports the window's size, not the rendering resolution that SetResolution changes.
Resolution Screen::CurrentResolution() {
    if (!g_display) return {Display::DefaultSize.x, Display::DefaultSize.y, 60};
    return {g_display->WindowSize().x, g_display->WindowSize().y, g_display->RefreshRate()};
}

bool Screen::FullScreen() {
    return g_display && g_display->FullScreen();
}

}  // namespace Engine
