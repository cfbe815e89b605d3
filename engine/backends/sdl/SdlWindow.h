// The SDL window with its OpenGL ES 3.0 context (EGL; GLX on X11). Owns SDL's video subsystem
// for its lifetime; one exists at a time. Sizes: points are what SDL reports event positions
// in, pixels are the drawable size (they differ on high-density screens).
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace Engine {

struct SdlWindowOptions {
    glm::ivec2 size{720, 1280};  // points
    std::string title;
    bool fitToDesktop = true;  // scale down, keeping the aspect, until it fits the desktop
    // SDL falls back to drawing off screen when no display answers; without this, that
    // fallback throws NoDisplayError. Asking for it (SDL_VIDEODRIVER=offscreen) is no fallback.
    bool offscreenAllowed = false;
};

class SdlWindow {
public:
    // Throws NoDisplayError (see the options), or std::runtime_error (with SDL's reason) when
    // no window or context can be made.
    explicit SdlWindow(const SdlWindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    glm::ivec2 PointSize() const;
    // Asks the window system for a new size; the change arrives later as a window event.
    void SetPointSize(glm::ivec2 size);
    glm::ivec2 DrawableSize() const;
    int RefreshRate() const;  // Hz; 60 when the display does not say
    std::uint32_t Id() const;
    // "x11", "offscreen", "wayland", "android", ...
    std::string VideoDriver() const;

    // Swap interval n shows each frame for n vertical blanks (0: no wait). False when the
    // driver refuses; pacing then rests on the frame-rate timer alone.
    bool SetSwapInterval(int interval);
    void Swap();

    SDL_Window* Native() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace Engine
