// The screen: the window the game draws into and its rendering resolution. The platform
// (windowed or headless shell) owns one Display and keeps its window size current; game
// code reads it through the Screen facade. Both sit in engine/platform and work headless.
//
// Sizes are in pixels. The screen size that game code, cameras and pointer input use is the
// rendering resolution once one is set, the window's size before: the scene is drawn into an
// off-screen target of the rendering resolution, which is then scaled to the window keeping
// its aspect ratio (centred, black bars where the aspects differ).
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Rect.h"

namespace Engine {

class Display {
public:
    static constexpr glm::ivec2 DefaultSize{720, 1280};

    // Throws std::logic_error when another Display exists.
    explicit Display(glm::ivec2 windowSize = DefaultSize, int refreshRate = 60);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The display in use, or none.
    static Display* Current();

    // --- window (platform side) -------------------------------------------------------------
    // Drawable pixels of the window; sizes below 1 count as 1.
    glm::ivec2 WindowSize() const { return _window; }
    void SetWindowSize(glm::ivec2 pixels);
    int RefreshRate() const { return _refreshRate; }
    void SetRefreshRate(int hz) { _refreshRate = hz; }

    // --- rendering resolution ---------------------------------------------------------------
    // Throws std::invalid_argument for a width or height below 1. The full-screen wish is
    // recorded; desktop windows stay windows.
    void SetRenderingResolution(glm::ivec2 size, bool fullScreen);
    // Back to drawing at the window's size.
    void ClearRenderingResolution() { _rendering.reset(); }
    std::optional<glm::ivec2> RenderingResolution() const { return _rendering; }
    bool FullScreen() const { return _fullScreen; }

    // --- derived ----------------------------------------------------------------------------
    // The size game code sees: the rendering resolution, else the window's.
    glm::ivec2 ScreenSize() const { return _rendering.value_or(_window); }
    // Where the screen's picture lands in the window (bottom-left origin).
    PixelRect PictureRect() const;
    // A window position as platforms report it (points from the top-left corner, in a window
    // of `windowPoints`) in screen pixels (bottom-left origin). Points outside the picture
    // map outside 0..size.
    glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowPoints) const;

private:
    glm::ivec2 _window;
    int _refreshRate;
    std::optional<glm::ivec2> _rendering;
    bool _fullScreen = false;
};

// A picture of `picture` pixels scaled as large as it fits into `window`, aspect kept, centred.
PixelRect FitKeepingAspect(glm::ivec2 picture, glm::ivec2 window);

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz
};

// Game code's view of the current Display. Without one (a bare test world) the screen is
// Display::DefaultSize and resolution requests are logged and dropped.
class Screen {
public:
    static int Width();
    static int Height();
    // Requests the rendering resolution (see Display::SetRenderingResolution).
    static void SetResolution(int width, int height, bool fullScreen);
    // The window's own size (what the device's screen offers), whatever the rendering size.
    static Resolution CurrentResolution();
    static bool FullScreen();
};

}  // namespace Engine
