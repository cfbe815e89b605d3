/*
 * Moves its object after a target, first gliding and then snapping to the target's position each
 * frame. SetTargetObject begins a glide, and the completion of a tween ends it through moveType,
 * which Update reads every frame. Without a live target the object stays where it is.
 */
#include "src/game/FollowingController.h"

#include "engine/motion/Tween.h"
#include "engine/reflect/TypeRegistry.h"

namespace Game {

void FollowingController::SetTargetObject(Engine::SceneObject* obj) {
    targetObject = obj;
    moveType = 1;
}

void FollowingController::Start() {
    // Set once here; Update changes only the position, so the target's rotation is not followed.
    GetTransform().SetEulerAngles(initRotation);
}

// Gliding starts a tween every frame, each aimed at the target of its frame, until the
// first one completes and switches to snapping.
void FollowingController::Update() {
    Engine::SceneObject* target = targetObject.TryGet();
    if (!target) return;
    const glm::vec3 position = target->GetTransform().Position();
    // Zero means snapping; every other value glides.
    if (moveType == 0) {
        GetTransform().SetPosition(position);
        return;
    }
    // The tween may complete after this component is destroyed, so the callback holds a link and
    // checks it instead of capturing this.
    Engine::Link<FollowingController> self(this);
    Engine::Tween::MoveTo(Owner(), position, GlideTime, [self] {
        if (FollowingController* follower = self.TryGet()) follower->moveType = 0;
    });
}

// --- registration --------------------------------------------------------------------------------

void FollowingController::Register(Engine::TypeRegistry& r) {
    r.Register<FollowingController>("Game.FollowingController")
        .Field("targetObject", &FollowingController::targetObject)
        .Optional()
        .Field("moveType", &FollowingController::moveType)
        .Field("initRotation", &FollowingController::initRotation)
        .ExecutionOrder(FollowingController::UpdateOrder);
}

}  // namespace Game
