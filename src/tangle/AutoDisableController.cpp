#include "src/tangle/AutoDisableController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Game {

void AutoDisableController::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (!_animator)
        Engine::Log::ErrorAt(&Owner(),
                             "'{}', Game.AutoDisableController: the object has no animator",
                             Owner().Path());
}

// Our animators keep their time while their object is off; a one-shot that switched its
// object off would otherwise end again at once when the object comes back.
void AutoDisableController::OnEnable() {
    if (isDisableAnimator) return;
    if (Engine::Animator* animator = _animator.TryGet()) animator->ResetToDefault();
}

void AutoDisableController::Update() {
    Engine::Animator* animator = _animator.TryGet();
    if (!animator) return;  // reported at creation
    if (animator->CurrentStateInfo(0).normalizedTime < 1.0f) return;
    if (isDisableAnimator)
        animator->SetEnabled(false);
    else
        Owner().SetActive(false);
}

// --- registration --------------------------------------------------------------------------------

void AutoDisableController::Register(Engine::TypeRegistry& r) {
    r.Register<AutoDisableController>("Game.AutoDisableController")
        .Field("isDisableAnimator", &AutoDisableController::isDisableAnimator);
}

}  // namespace Game
