#include "engine/backends/sdl/SdlWindow.h"

#include "engine/backends/ForeignAllocations.h"
#include "engine/backends/Shell.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {
namespace {

// Room left for the title bar and borders when fitting to the desktop.
constexpr int DecorationAllowance = 64;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Mesa's software path allocates and frees picture-sized buffers every frame. With glibc's
// defaults the heap is handed back to the kernel and faulted in again each time, which
// doubled the frame time under Xvfb; keeping the memory costs a few megabytes.
void KeepFrameBuffersInHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

bool NoDisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

// What the player reads when no display answers: which one was tried, and what to do.
std::string NoDisplayMessage() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string tried;
    if (x11 && *x11) tried = "cannot reach the X display \"" + std::string(x11) + "\" (DISPLAY)";
    if (wayland && *wayland)
        tried += (tried.empty() ? "cannot reach" : " or") + std::string(" the Wayland display \"") +
                 wayland + "\" (WAYLAND_DISPLAY)";
    if (tried.empty()) tried = "no display to open the window on (DISPLAY is not set)";
    return tried +
           ": play without a window with --headless --frames N, or on a virtual display "
           "with xvfb-run";
}

bool FellBackOffscreen() {
    const char* current = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return current && std::string(current) == "offscreen" &&
           !(asked && std::string(asked) == "offscreen");
}

glm::ivec2 FitToDesktop(glm::ivec2 size) {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") return size;  // no desktop to fit
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
    const double room = std::max(1, usable.h - DecorationAllowance);
    const double k = std::min({1.0, static_cast<double>(usable.w) / size.x, room / size.y});
    return glm::max(glm::ivec2(static_cast<int>(std::floor(size.x * k)),
                               static_cast<int>(std::floor(size.y * k))),
                    glm::ivec2(1));
}

}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) {
    const ForeignAllocations foreign;
    // Touches and mouse stay separate: we map both to the pointer ourselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On X11, SDL takes GLX where it offers ES 3 contexts and EGL otherwise. Forcing EGL cost
    // Mesa's software driver about 4 ms a frame under Xvfb: its EGL swap sends the picture
    // through the X socket, its GLX swap through shared memory.
    KeepFrameBuffersInHeap();
#ifndef __ANDROID__
    // With no display named there is nothing to try but off screen: say so before SDL probes
    // (its Wayland probe writes its own complaint to standard error).
    if (!std::getenv("SDL_VIDEODRIVER") && NoDisplayNamed()) {
        if (!options.offscreenAllowed) throw NoDisplayError(NoDisplayMessage());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL video does not start");
    if (!options.offscreenAllowed && FellBackOffscreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NoDisplayError(NoDisplayMessage());
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const glm::ivec2 size = options.fitToDesktop ? FitToDesktop(options.size) : options.size;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("no window");
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("no OpenGL ES 3.0 context");
    }
}

SdlWindow::~SdlWindow() {
    const ForeignAllocations foreign;
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::PointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

void SdlWindow::SetPointSize(glm::ivec2 size) {
    SDL_SetWindowSize(_window, size.x, size.y);
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

std::uint32_t SdlWindow::Id() const {
    return SDL_GetWindowID(_window);
}

std::string SdlWindow::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

bool SdlWindow::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace Engine
