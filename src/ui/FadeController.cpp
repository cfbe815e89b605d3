/*
 * Fades a black image in and out by changing its opacity over many frames. Awake makes it opaque,
 * a setter latches a request, and Update starts the matching task, which clears the latches
 * itself. Both tasks start from the image's present opacity and wait a frame between steps.
 */
#include "src/ui/FadeController.h"

#include "engine/loop/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trace/Trace.h"
#include "src/util/SceneLinks.h"

namespace Game {

using Fwk::Utility::Require;

void FadeController::Awake() {
    _fadeInFlg = false;
    _fadeOutFlg = false;
    fadeImage = GetComponent<Engine::UiImage>();
    Require(*this, &FadeController::fadeImage).color = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void FadeController::Update() {
    // Each setter clears the other flag, so at most one request is pending. A fade already running
    // is not stopped here, hence a count of running fades instead of a flag.
    if (_fadeInFlg) StartTask(FadeIn());
    if (_fadeOutFlg) StartTask(FadeOut());
}

Engine::Task FadeController::FadeIn() {
    _fadeInFlg = false;
    _fadeOutFlg = false;
    Running running(_runningFades);
    Engine::Trace::Write("fade", {{"kind", "in"}, {"phase", "start"}});
    co_await Engine::WaitSeconds(0.5f);
    co_await Engine::WaitFrame();
    for (;;) {
        // Looked up anew at each step, since the image may have gone during the wait.
        Engine::UiImage& image = Require(*this, &FadeController::fadeImage);
        Engine::Color c = image.color;
        // From full opacity this takes 0.5 s, from 0.4 only 0.2 s. The last step usually
        // overshoots, so alpha is then set to exactly 0.
        float alpha = c.a - 2.0f * Engine::Time::DeltaTime();
        const bool done = alpha <= 0.0f;
        if (done) {
            alpha = 0.0f;
            image.catchTaps = false;
            Engine::Trace::Write("fade", {{"kind", "in"}, {"phase", "end"}});
        }
        c.a = alpha;
        image.color = c;
        if (done) co_return;
        co_await Engine::WaitFrame();
    }
}

Engine::Task FadeController::FadeOut() {
    _fadeInFlg = false;
    _fadeOutFlg = false;
    Running running(_runningFades);
    // Done before the first wait, so taps are caught from the start of the fade. They stay caught
    // after it ends, until a fade-in has finished.
    Require(*this, &FadeController::fadeImage).catchTaps = true;
    Engine::Trace::Write("fade", {{"kind", "out"}, {"phase", "start"}});
    co_await Engine::WaitFrame();
    for (;;) {
        Engine::UiImage& image = Require(*this, &FadeController::fadeImage);
        Engine::Color c = image.color;
        float alpha = c.a + 2.0f * Engine::Time::DeltaTime();
        const bool done = alpha >= 1.0f;
        if (done) {
            alpha = 1.0f;
            Engine::Trace::Write("fade", {{"kind", "out"}, {"phase", "end"}});
        }
        c.a = alpha;
        image.color = c;
        // The final colour is written before the task ends; leaving earlier would stop just short
        // of full black.
        if (done) co_return;
        co_await Engine::WaitFrame();
    }
}

// --- registration --------------------------------------------------------------------------------

void FadeController::Register(Engine::TypeRegistry& r) {
    r.Register<FadeController>("Game.FadeController")
        .Field("fadeImage", &FadeController::fadeImage)
        .Optional();
}

}  // namespace Game
