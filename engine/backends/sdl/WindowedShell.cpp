// The windowed shell: an SDL window with its GL ES 3 context, the GLES 3 renderer and SDL's
// events, frames paced to the target frame rate and vertical sync. Made by Shell::Create
// through Platform::CreateWindowedShell (Platform.h).
#include "engine/backends/sdl/WindowedShell.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/backends/ImageFile.h"
#include "engine/backends/gles3/Gles3RenderBackend.h"
#include "engine/backends/sdl/SdlEventPump.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

// Ties the window, display, renderer and events to a frame loop it does not own. The constructor
// registers the events and the renderer with that loop, Run then drives it frame by frame, and the
// destructor takes both off again.
class WindowedShell final : public Shell {
public:
    // The two lambdas capture this, so the object must stay at one address. The literal true is
    // fitToDesktop: the window may come out smaller than options.size, which is why the display
    // takes its size from the window.
    WindowedShell(const ShellOptions& options, FrameLoop& loop)
        : _loop(loop),
          _window({options.size, options.title, true, options.offscreenAllowed}),
          _display(_window.DrawableSize(), _window.RefreshRate()),
          _renderer(std::make_unique<Gles3RenderBackend>([this] { _window.Swap(); })),
          _events(_display, [this] {
              return SdlEventPump::WindowMetrics{_window.PointSize(), _window.DrawableSize()};
          }) {
        // Warns only about a fallback: with SDL_VIDEODRIVER=offscreen the player asked for it, and
        // nothing is said.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (_window.VideoDriver() == "offscreen" && !(asked && std::string(asked) == "offscreen"))
            Log::Warning("no display could be reached; the game draws off screen");
        Log::Info("window {} x {} pixels ({}), {}", _display.WindowSize().x,
                  _display.WindowSize().y, _window.VideoDriver(), _renderer.Backend().DeviceName());
        _loop.AddSystem(_events);
        _loop.AddSystem(_renderer);
    }
    ~WindowedShell() override {
        // The body runs before the members are destroyed, so the loop lets go of both systems
        // while they still exist.
        _loop.RemoveSystem(_renderer);
        _loop.RemoveSystem(_events);
    }

    int Run(const RunOptions& options) override {
        // A request left from before would otherwise end this run after its first frame.
        Application::ClearQuitRequest();
        Clock::time_point last = Clock::now();
        Clock::time_point deadline = last;
        for (long frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
            // With 10 frames the picture is of frame 9, the last; with no limit it is of frame 0,
            // and the run ends there. The request goes in before RunFrame so that this frame can
            // serve it.
            const bool capture = !options.screenshot.empty() &&
                                 (options.frames <= 0 ? frame == 0 : frame == options.frames - 1);
            if (capture) _renderer.RequestCapture();
            ApplySwapInterval();

            const Clock::time_point now = Clock::now();
            // The first frame has no earlier one to measure from, so it takes the loop's fixed
            // step.
            const float seconds = frame == 0 ? _loop.HeadlessStep()
                                             : std::chrono::duration<float>(now - last).count();
            last = now;
            _loop.RunFrame(seconds);

            // Tested before the quit request, so a quit during the captured frame still leaves the
            // picture written.
            if (capture) return WriteScreenshot(options.screenshot);
            if (Application::IsQuitRequested()) break;
            Pace(deadline);
        }
        return 0;
    }
    void RequestWindowSize(glm::ivec2 size) override { _window.SetPointSize(size); }
    bool IsHeadless() const override { return false; }
    Display& GetDisplay() override { return _display; }
    Renderer& GetRenderer() override { return _renderer; }

private:
    void ApplySwapInterval() {
        const int wanted = Time::VSyncCount();
        if (wanted == _swapInterval) return;
        // Remembered even when the driver refuses, so a refused value is tried and logged once
        // rather than on every frame.
        _swapInterval = wanted;
        if (!_window.SetSwapInterval(wanted))
            Log::Info("vertical sync {} is not offered here; frames are paced by the timer",
                      wanted);
    }

    // Waits for the next frame's start at the target frame rate; a late frame starts the
    // count again instead of rushing to catch up.
    void Pace(Clock::time_point& deadline) {
        const int fps = Time::TargetFrameRate();
        const Clock::time_point now = Clock::now();
        if (fps <= 0) {
            // Keeps the deadline at the present while there is no target, so a rate set later
            // counts from then and not from an old time.
            deadline = now;
            return;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        deadline += period;
        // At 60 frames a second a period is about 16.7 ms. A frame 10 ms past its deadline keeps
        // the old rhythm and the sleep returns at once; one 20 ms past it moves the deadline to
        // now.
        if (deadline < now - period) deadline = now;
        std::this_thread::sleep_until(deadline);
    }

    int WriteScreenshot(const std::filesystem::path& file) {
        // Said whether or not logging is on: the run's one output is missing.
        const auto fail = [](const std::string& line) {
            // The line is passed as an argument, never as the format, so braces or percent signs
            // in a file name print as they stand.
            if (Log::IsEnabled())
                Log::Error("{}", line);
            else
                std::fprintf(stderr, "%s\n", line.c_str());
            return 1;
        };
        std::optional<Image> image = _renderer.TakeCapture();
        if (!image) return fail("the window's pixels could not be read for " + file.string());
        try {
            SavePng(*image, file);
        } catch (const std::exception& e) {
            // A failed save becomes exit code 1 through Run instead of an exception leaving it.
            return fail(e.what());
        }
        Log::Info("screenshot {} x {} written to {}", image->width, image->height, file.string());
        return 0;
    }

    FrameLoop& _loop;
    // Members are built in this order and destroyed in reverse: the display reads the window's
    // size, the renderer's swap callback uses the window, and the events hold the display.
    SdlWindow _window;
    Display _display;
    Renderer _renderer;
    SdlEventPump _events;
    // Differs from 0, so a first request for no vertical sync still reaches the driver.
    int _swapInterval = -1;
};

}  // namespace

// The shell keeps a reference to the loop and uses it in its destructor, so the loop must outlive
// the shell.
std::unique_ptr<Shell> CreateSdlShell(const ShellOptions& options, FrameLoop& loop) {
    return std::make_unique<WindowedShell>(options, loop);
}

}  // namespace Engine
