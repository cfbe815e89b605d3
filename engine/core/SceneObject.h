// Scene objects: a name, an active flag, a layer, one transform and components in the order
// they were added. A scene owns its objects; an object owns its components. Create objects
// through World/Scene, never with new.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Engine {

class Component;
class Scene;

class SceneObject : public Entity {
public:
    std::string name;
    int layer = 0;  // see Layers below

    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    // --- activity -------------------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    // Active and every ancestor active.
    bool ActiveInHierarchy() const;
    // Runs creation and enable hooks of what becomes active, disable hooks of what becomes
    // inactive (and stops their frame tasks).
    void SetActive(bool active);

    // --- components -----------------------------------------------------------------------
    // Adds a component. On an active object its creation and enable hooks run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds a component made elsewhere (the scene loader makes them by type name).
    Component& AddComponent(std::unique_ptr<Component> component);
    // Room for this many components in all, so that adding them later allocates no list.
    void ReserveComponents(std::size_t count);
    // On this object only; the first match in order of addition.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // On this object and its descendants, depth first, this object first; active objects
    // only unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Walks up from this object (itself first).
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->Owner().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Visits this object and its descendants depth first while visit returns true.
    template <class F>
    bool VisitDepthFirst(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (Transform* child : _transform.Children())
            if (!child->Owner().VisitDepthFirst(includeInactive, visit)) return false;
        return true;
    }

    // "Parent/Child/Name" from the scene root, for messages.
    std::string Path() const;

    // --- destruction ----------------------------------------------------------------------
    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class Scene;
    friend class World;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void RemoveComponent(Component& component);  // deletes it

    Transform _transform;
    Scene* _scene;
    std::vector<std::unique_ptr<Component>> _components;
    std::size_t _slot = 0;  // index in the scene's object list
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _destroying = false;
};

// Reserved layers.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
}  // namespace Layers

}  // namespace Engine
