// The browser's shell and platform: Shell::Create and Platform.h of the web build (Shell.cpp,
// sdl/, loader/ and module/ are the desktop's).
// The page's canvas with its WebGL 2 context, the GLES 3 renderer on it, the browser's events,
// and the main loop on the browser's animation frames. Run hands the loop to the browser and
// does not return; the program ends (exit status to the page) when the frames asked for have
// run, the game quits, or a frame fails.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/backends/Platform.h"
#include "engine/backends/Shell.h"
#include "engine/backends/gles3/Gles3RenderBackend.h"
#include "engine/backends/openal/OpenAlAudio.h"
#include "engine/backends/web/WebCanvas.h"
#include "engine/backends/web/WebEventPump.h"
#include "engine/backends/web/WebPage.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace Engine {
namespace {

constexpr const char* CanvasSelector = "#canvas";

class WebShell final : public Shell {
public:
    explicit WebShell(FrameLoop& loop)
        : _loop(loop),
          _canvas(CanvasSelector),
          _display(_canvas.PixelSize()),
          // The browser shows the frame when the frame's callback returns: nothing to swap.
          _renderer(std::make_unique<Gles3RenderBackend>(nullptr)),
          _events(_canvas, _display) {
        Log::Info("canvas {} x {} pixels, {}", _display.WindowSize().x, _display.WindowSize().y,
                  _renderer.Backend().DeviceName());
        _loop.AddSystem(_events);
        _loop.AddSystem(_renderer);
        // The home folder lives in memory until written to IndexedDB: after every save.
        PreferenceStore::SetSavedHook(
            [](const std::filesystem::path&) { WebPage::SyncUserData(); });
        emscripten_set_webglcontextlost_callback(CanvasSelector, this, EM_TRUE, OnContextLost);
        WebPage::Mark("shell made");
    }
    ~WebShell() override {
        emscripten_set_webglcontextlost_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
        PreferenceStore::SetSavedHook({});
        _loop.RemoveSystem(_renderer);
        _loop.RemoveSystem(_events);
    }

    int Run(const RunOptions& options) override {
        if (!options.screenshot.empty()) {
            Stopped("The browser build takes no screenshots; the browser itself can.");
            return 1;
        }
        WebPage::Mark("loop");
        Application::ClearQuitRequest();
        _frameLimit = options.frames;
        emscripten_set_main_loop_arg(&WebShell::Tick, this, 0, EM_TRUE);
        return 0;  // not reached: the browser runs the loop
    }
    void RequestWindowSize(glm::ivec2) override {
        Log::Info("the page sizes the canvas; a window size cannot be asked for here");
    }
    bool IsHeadless() const override { return false; }
    Display& GetDisplay() override { return _display; }
    Renderer& GetRenderer() override { return _renderer; }

private:
    static void Tick(void* self) { static_cast<WebShell*>(self)->Frame(); }

    static EM_BOOL OnContextLost(int, const void*, void* self) {
        static_cast<WebShell*>(self)->Finish(
            1, "The browser took the game's WebGL context away; reload the page.");
        return EM_TRUE;
    }

    void Frame() {
        const double now = emscripten_get_now();
        ApplyVSync();
        if (!Due(now)) return;
        const float seconds =
            _frame == 0 ? _loop.HeadlessStep() : static_cast<float>((now - _last) / 1000.0);
        _last = now;
        if (_frame == 0) WebPage::Mark("first frame");
        try {
            _loop.RunFrame(seconds);
        } catch (const std::exception& e) {
            Finish(1, std::string("A frame failed: ") + e.what());
        }
        WebPage::CountFrame(emscripten_get_now() - now);
        ++_frame;
        if (Application::IsQuitRequested() || (_frameLimit > 0 && _frame >= _frameLimit))
            Finish(0, {});
    }

    // Vertical sync n runs a frame on every n-th animation frame of the browser.
    void ApplyVSync() {
        const int wanted = Time::VSyncCount();
        if (wanted == _vsync) return;
        _vsync = wanted;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, wanted > 0 ? wanted : 1);
    }

    // The target frame rate picks the animation frames that run, as the desktop's pacing
    // does on top of vertical sync: one due within a quarter period runs, so 30 frames a
    // second on a 60 Hz display take every second one instead of wavering; a late frame
    // starts the count again.
    bool Due(double now) {
        const int fps = Time::TargetFrameRate();
        if (fps <= 0 || _frame == 0) {
            _next = now;
            return true;
        }
        const double period = 1000.0 / fps;
        if (_next == 0.0) _next = now;
        if (now < _next + period * 0.75) return false;
        _next += period;
        if (_next < now - period) _next = now;
        return true;
    }

    // Why the program stops, to the log and to the page, which shows it (the game's log is
    // off in a shipped run).
    static void Stopped(const std::string& reason) {
        Log::Error("{}", reason);
        WebPage::Publish("stopReason", nlohmann::json(reason).dump());
    }

    // Ends the program with this exit status, and its reason when it failed.
    [[noreturn]] void Finish(int status, const std::string& reason) {
        if (!reason.empty()) Stopped(reason);
        emscripten_cancel_main_loop();
        emscripten_force_exit(status);
    }

    FrameLoop& _loop;
    WebCanvas _canvas;
    Display _display;
    Renderer _renderer;
    WebEventPump _events;
    long _frameLimit = 0;
    long _frame = 0;
    double _last = 0.0;  // ms, the last frame's start
    double _next = 0.0;  // ms, the start the last frame was due at
    int _vsync = -1;
};

}  // namespace

std::unique_ptr<Shell> Shell::Create(const ShellOptions& options, FrameLoop& loop) {
    if (options.headless)
        throw std::runtime_error("the browser build has no headless mode; leave out --headless");
    return Platform::CreateWindowedShell(options, loop);
}

std::unique_ptr<Shell> Platform::CreateWindowedShell(const ShellOptions&, FrameLoop& loop) {
    WebPage::Mark("shell");
    return std::make_unique<WebShell>(loop);
}

std::unique_ptr<AudioOutput> Platform::CreateDeviceAudioOutput() {
    WebPage::Mark("audio");
    std::unique_ptr<AudioOutput> output = CreateOpenAlOutput();
    WebPage::Mark("audio made");
    return output;
}

}  // namespace Engine
