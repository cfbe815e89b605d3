/*
 * Lists the enabled lights of the current world and picks the one enabled earliest as the main
 * light.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace Engine {

Light::~Light() {
    EnabledList<Light>::Leave(_listSlot);
}

void Light::OnEnable() {
    _enableSequence = EnabledList<Light>::NextEnableSequence();
    EnabledList<Light>::Join(*this, _listSlot);
}

void Light::OnDisable() {
    EnabledList<Light>::Leave(_listSlot);
}

// Compares sequence numbers because removals reorder the list; null when no light is enabled.
Light* Light::Main() {
    Light* first = nullptr;
    for (Light* l : EnabledList<Light>::Listed())
        if (!first || l->_enableSequence < first->_enableSequence) first = l;
    return first;
}

glm::vec3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

}  // namespace Engine
