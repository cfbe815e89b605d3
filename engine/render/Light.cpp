/*
 * Enabled lights register themselves in one shared list, and Main scans it for the lowest enable
 * number, because the list's swap removal shuffles its order.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace Engine {
namespace {
EnabledList<Light>& Lights() {
    static EnabledList<Light> list;
    return list;
}
std::uint64_t g_enableCount = 0;
}  // namespace

Light::~Light() {
    Lights().Remove(_listSlot);
}

void Light::OnEnable() {
    // A light switched off and on again gets a new number and queues behind those that stayed on.
    _enableSequence = ++g_enableCount;
    Lights().Add(this, _listSlot);
}

void Light::OnDisable() {
    Lights().Remove(_listSlot);
}

Light* Light::Main() {
    Light* first = nullptr;
    for (Light* l : Lights().Items())
        if (!first || l->_enableSequence < first->_enableSequence) first = l;
    return first;
}

glm::vec3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

}  // namespace Engine
