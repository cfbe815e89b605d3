/*
 * Turns latched fade requests into frame tasks that step the image's alpha by frame time. Update
 * starts the task for the flag that is set; the task's first step clears both flags, so later
 * frames do not start it again. Both fades begin from the image's current alpha rather than a
 * fixed value, so one can pick up where another left it.
 */
#include "src/ui/FadeController.h"

#include "engine/loop/Time.h"
#include "engine/trace/Trace.h"

namespace Game {

void FadeController::Awake() {
    _fadeInFlg = false;
    _fadeOutFlg = false;
    fadeImage = GetComponent<Engine::UiImage>();
    fadeImage->color = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void FadeController::Update() {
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
        Engine::Color c = fadeImage->color;
        // At 2 per second a full fade takes half a second; a 0.02 s frame lowers alpha by 0.04.
        float alpha = c.a - 2.0f * Engine::Time::DeltaTime();
        const bool done = alpha <= 0.0f;
        if (done) {
            alpha = 0.0f;
            fadeImage->catchTaps = false;
            Engine::Trace::Write("fade", {{"kind", "in"}, {"phase", "end"}});
        }
        c.a = alpha;
        fadeImage->color = c;
        // Leaving comes after the write, so the image ends at exactly 0.
        if (done) co_return;
        co_await Engine::WaitFrame();
    }
}

Engine::Task FadeController::FadeOut() {
    _fadeInFlg = false;
    _fadeOutFlg = false;
    Running running(_runningFades);
    fadeImage->catchTaps = true;
    Engine::Trace::Write("fade", {{"kind", "out"}, {"phase", "start"}});
    co_await Engine::WaitFrame();
    for (;;) {
        Engine::Color c = fadeImage->color;
        float alpha = c.a + 2.0f * Engine::Time::DeltaTime();
        // An image that is already opaque finishes in this first pass.
        const bool done = alpha >= 1.0f;
        if (done) {
            alpha = 1.0f;
            Engine::Trace::Write("fade", {{"kind", "out"}, {"phase", "end"}});
        }
        c.a = alpha;
        fadeImage->color = c;
        if (done) co_return;
        co_await Engine::WaitFrame();
    }
}

}  // namespace Game
