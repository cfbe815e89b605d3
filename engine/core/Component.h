// Components: parts attached to a scene object, which owns them. Engine components
// (renderers, colliders, animators) derive from Component; game code derives from Behaviour,
// which adds the per-frame hooks, frame tasks and delayed calls.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Link.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class Component : public Entity {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const { return _owner->GetTransform(); }
    // Scene object name; shorthand for Owner().name.
    const std::string& Name() const { return _owner->name; }

    // --- enabling -------------------------------------------------------------------------
    bool IsEnabled() const { return _enabled; }
    // Runs the enable or disable hook when the object is active. Disabling keeps frame tasks.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && _owner->ActiveInHierarchy(); }

    // --- lookups on the same object -------------------------------------------------------
    template <class T>
    T* GetComponent() const {
        return _owner->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return _owner->GetComponentInChildren<T>(includeInactive);
    }

    // Registered type name ("Game.FadeController"), or the C++ name when unregistered.
    std::string TypeName() const;
    // Execution order of the class (lower first, default 0).
    int ExecutionOrder() const;
    // Creation sequence number: ties in execution order keep creation order.
    std::uint64_t Sequence() const { return _sequence; }

    bool IsDestroyPending() const { return _destroyPending; }
    // Derives from Behaviour (known without a cast).
    bool IsBehaviour() const { return _behaviour; }

protected:
    struct BehaviourTag {};
    explicit Component(BehaviourTag) : _behaviour(true) {}

    // --- hooks ----------------------------------------------------------------------------
    // Creation: once, when the object is first active in a live scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Destruction: only for components whose creation hook ran.
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* _owner = nullptr;
    std::uint64_t _sequence = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableHooked = false;  // OnEnable ran and OnDisable is owed
    bool _destroyPending = false;
    bool _destroying = false;
    bool _behaviour = false;  // a Behaviour: known without a dynamic_cast per hook
};

}  // namespace Engine
