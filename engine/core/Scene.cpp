/*
 * Ownership and hierarchy are kept apart: objects sit in an unordered list, each remembering its
 * index there, while parent and root links are raw Transform pointers. CreateObject fills in both
 * sides. Take and Adopt move only ownership, so whoever changes an object's scene must relink the
 * transforms, as Transform::SetParent does.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Scene::~Scene() {
    // Children before parents, so that no transform outlives the objects it points at.
    _roots.clear();
    while (!_objects.empty()) _objects.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent && &parent->GetScene() != this)
        return parent->GetScene().CreateObject(std::move(name), parent);
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref._slot = _objects.size();
    _objects.push_back(std::move(object));
    if (parent) {
        ref._transform._parent = &parent->GetTransform();
        parent->GetTransform()._children.push_back(&ref._transform);
    } else {
        _roots.push_back(&ref._transform);
    }
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Roots may share a name, so when the rest of the path fails under one, the search goes on to
    // the next.
    for (Transform* root : _roots) {
        if (root->Owner().name != head) continue;
        if (slash == std::string_view::npos) return &root->Owner();
        if (Transform* t = root->Find(path.substr(slash + 1))) return &t->Owner();
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::Take(SceneObject& object) {
    const std::size_t slot = object._slot;
    std::unique_ptr<SceneObject> owned = std::move(_objects[slot]);
    // The last object fills the gap: with five objects, taking slot 1 moves the object in slot 4
    // there and renumbers it.
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_slot = slot;
    }
    _objects.pop_back();
    return owned;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->_scene = this;
    object->_slot = _objects.size();
    _objects.push_back(std::move(object));
}

}  // namespace Engine
