/*
 * Switches a component on or off and looks up type facts by its run-time class.
 */
#include "engine/core/Component.h"

#include "engine/core/TypeFacts.h"
#include "engine/core/World.h"

namespace Engine {

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Here only the flag changes; no hook runs before Awake or on an inactive object.
    if (!_awoken || !_owner->ActiveInHierarchy()) return;
    World* w = World::TryCurrent();
    if (!w) return;
    // _enableHooked keeps the hooks paired: no second enable, no disable without an enable.
    if (enabled && !_enableHooked)
        w->Enable(*this);
    else if (!enabled && _enableHooked)
        w->Disable(*this);
}

std::string Component::TypeName() const {
    return TypeNameOf(typeid(*this));
}
int Component::ExecutionOrder() const {
    return ExecutionOrderOf(typeid(*this));
}

}  // namespace Engine
