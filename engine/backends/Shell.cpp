/*
 * Picks the shell for the given options and implements the headless one; windowed options go on to
 * Platform. The headless shell registers its own input and renderer with the caller's loop for as
 * long as it lives, and Run drives that loop with the step the loop supplies.
 */
#include "engine/backends/Shell.h"

#include "engine/backends/Platform.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace Engine {
namespace {

class HeadlessShell final : public Shell {
public:
    HeadlessShell(const ShellOptions& options, FrameLoop& loop)
        : _loop(loop), _display(options.size), _renderer(std::make_unique<NullRenderBackend>()) {
        _loop.AddSystem(_input);
        _loop.AddSystem(_renderer);
    }
    // Runs before the members are destroyed, so the loop lets go of both systems while they still
    // exist. The loop itself must outlive the shell.
    ~HeadlessShell() override {
        _loop.RemoveSystem(_renderer);
        _loop.RemoveSystem(_input);
    }

    int Run(const RunOptions& options) override {
        if (!options.screenshot.empty()) {
            Log::Error("a screenshot needs a window; headless runs have none");
            return 1;
        }
        // Clears a request left from before, which would otherwise end this run after its first
        // frame.
        Application::ClearQuitRequest();
        // With frames at 3, i takes 0, 1 and 2; zero or less runs until a quit request. That is
        // tested after the frame, so the frame in which it is made still completes.
        for (long i = 0; options.frames <= 0 || i < options.frames; ++i) {
            _loop.RunFrame(_loop.HeadlessStep());
            if (Application::IsQuitRequested()) break;
        }
        // Runs on two machines compare by this line (with --log).
        Log::Info("headless run: {} frames, {:.6f} s of game time", Time::FrameCount(),
                  Time::GameTime());
        return 0;
    }
    void RequestWindowSize(glm::ivec2 size) override { _display.SetWindowSize(size); }
    bool IsHeadless() const override { return true; }
    Display& GetDisplay() override { return _display; }
    Renderer& GetRenderer() override { return _renderer; }

private:
    FrameLoop& _loop;
    Display _display;
    InputSystem _input;
    Renderer _renderer;
};

}  // namespace

std::unique_ptr<Shell> Shell::Create(const ShellOptions& options, FrameLoop& loop) {
    if (options.headless) return std::make_unique<HeadlessShell>(options, loop);
    return Platform::CreateWindowedShell(options, loop);
}

}  // namespace Engine
