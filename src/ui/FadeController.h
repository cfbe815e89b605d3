// The full-screen fade: one black UI image whose opacity is animated. The screen starts
// covered; requests are latched and taken up by the next per-frame step, which starts a
// frame task. The busy flag reads true while any fade task runs.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/loop/Task.h"
#include "engine/ui/UiImage.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

class FadeController : public Engine::Behaviour {
public:
    // Registers the type with its scene-file name, fields and operations.
    static void Register(Engine::TypeRegistry& r);

    // Replaced at creation by the image on this controller's own object.
    Engine::Link<Engine::UiImage> fadeImage;

    void SetFadeInFlg() {
        _fadeInFlg = true;
        _fadeOutFlg = false;
    }
    void SetFadeOutFlg() {
        _fadeInFlg = false;
        _fadeOutFlg = true;
    }
    // True from the first step of a fade task until the last running one has ended.
    bool GetFadeFlg() const { return _runningFades > 0; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Counts a fade task as running for as long as its frame exists, even if it is stopped.
    struct Running {
        explicit Running(int& count) : _count(count) { ++_count; }
        ~Running() { --_count; }
        int& _count;
    };

    // 0.5 s pause, one frame, then opacity falls at 2 per second; taps pass at the end.
    Engine::Task FadeIn();
    // Catches taps at once; opacity rises at 2 per second.
    Engine::Task FadeOut();

    bool _fadeInFlg = false;
    bool _fadeOutFlg = false;
    int _runningFades = 0;
};

}  // namespace Game
