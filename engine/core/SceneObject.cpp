/*
 * Keeps a scene object's active flag and component list, and reports changes to the current world,
 * if there is one. Effective activity and paths are worked out afresh by walking up the parent
 * transforms. State is stored before the world is told.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name_)
    : name(std::move(name_)), _transform(*this), _scene(&scene) {}

// Defined here because deleting the components needs the complete Component type, which the header
// only declares.
SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Owner()._activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Read before the flag changes: under an inactive parent both readings are false, so the world
    // is not told.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    _transform.ListWatches();
    const bool now = ActiveInHierarchy();
    if (was != now)
        if (World* w = World::TryCurrent()) w->OnActivityChanged(*this, now);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void SceneObject::ReserveComponents(std::size_t count) {
    _components.reserve(count);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before OnAttached, so the world receives a component that already knows its
    // object.
    c._owner = this;
    _components.push_back(std::move(component));
    if (World* w = World::TryCurrent()) w->OnAttached(c);
}

void SceneObject::RemoveComponent(Component& component) {
    // A component not in this list is left alone.
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != _components.end()) _components.erase(it);
}

std::string SceneObject::Path() const {
    // Gathered leaf first and joined once: prepending at every level costs the square of
    // the depth.
    std::vector<const std::string*> names;
    for (const Transform* t = &_transform; t; t = t->Parent()) names.push_back(&t->Owner().name);
    std::string path;
    // Names gathered as C, B, A come out as "A/B/C".
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

}  // namespace Engine
