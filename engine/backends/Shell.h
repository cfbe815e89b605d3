// The shells that run the game: a window (SDL, GLES 3, pointer input from mouse and touch)
// or headless (no window, a null renderer, a fixed time step). A shell owns its display,
// renderer and input systems, adds them to the loop when made and removes them when
// destroyed; the caller owns the shell and keeps the loop alive longer. The browser build
// makes the page's canvas shell instead (web/WebShell.cpp), whose Run does not return.
//
//     auto shell = Engine::Shell::Create({.headless = false, .size = {720, 1280}}, loop);
//     SceneLoader::Load(world, file);           // after Create: Screen sizes are known
//     return shell->Run({.frames = 0, .screenshot = ""});
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

namespace Engine {

class Display;
class FrameLoop;
class Renderer;

struct ShellOptions {
    bool headless = false;
    // The window's size in points, scaled down to fit the desktop; headless, the screen's.
    glm::ivec2 size{720, 1280};
    std::string title;
    // Windowed: with no display to reach, draw off screen (for screenshots) instead of
    // refusing with NoDisplayError.
    bool offscreenAllowed = false;
};

// A window was asked for and no display can be reached (no X or Wayland display). The
// message says which and what to do instead.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RunOptions {
    // Frames to run, then return; 0 runs until the window closes or Application::Quit.
    long frames = 0;
    // Windowed only: after the last frame (the first when frames is 0), the window's
    // contents are written to this PNG file and the run ends.
    std::filesystem::path screenshot;
};

class Shell {
public:
    // Throws NoDisplayError when no display can be reached (and off screen is not allowed),
    // std::runtime_error when the window or its GL context cannot be made.
    static std::unique_ptr<Shell> Create(const ShellOptions& options, FrameLoop& loop);
    virtual ~Shell() = default;

    // Runs frames, paced to Time::TargetFrameRate and Time::VSyncCount when windowed, at
    // the fixed step when headless. Returns the process exit status: 0, or 1 when the
    // screenshot cannot be taken or written (the reason is logged, or printed to standard
    // error when logging is off).
    virtual int Run(const RunOptions& options) = 0;

    // Asks for a new window size in points; windowed, the change reaches the Display in a
    // later frame (as the window system reports it), headless at once.
    virtual void RequestWindowSize(glm::ivec2 size) = 0;

    virtual bool IsHeadless() const = 0;
    virtual Display& GetDisplay() = 0;
    virtual Renderer& GetRenderer() = 0;
};

}  // namespace Engine
