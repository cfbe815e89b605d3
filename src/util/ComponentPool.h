// A behaviour that keeps idle instances of another behaviour for reuse, first in, first out,
// and gathers their scene objects under its own scene object. Owned by its scene object like
// any component; it holds links only, never owns, creates, shows or hides the instances.
// Derive a concrete pool for a behaviour type. Main thread only.
//
// Release hands an idle instance out; Retain takes one back in (the reverse of the words'
// use in reference counting).
#pragma once

#include <concepts>

#include "engine/core/Behaviour.h"
#include "src/util/IdleList.h"

namespace Fwk::Core {

template <class T>
requires std::derived_from<T, Engine::Behaviour>
class ComponentPool : public Engine::Behaviour {
public:
    using List = typename Detail::IdleList<T>::List;

    // The idle instances, oldest first.
    const List& Pool() const { return _idle.Items(); }

    // Sets `obj` to none, then hands out the oldest idle instance: false (obj none) when none
    // is idle. The instance stays where it is in the hierarchy until the caller moves it.
    bool Release(Engine::Link<T>& obj) { return _idle.TakeFront(obj); }

    // Takes `obj` back at the end of the list and moves its scene object under this pool's
    // scene object, keeping its world position, rotation and scale. Does nothing at all if it
    // is already idle here. An instance on this pool's own object or on one of its ancestors
    // cannot move under it: std::invalid_argument, and the pool is unchanged.
    void Retain(T& obj) {
        if (_idle.Contains(obj)) return;
        obj.GetTransform().SetParent(&GetTransform(), true);
        _idle.Append(obj);
    }

    // Number of instances in the list.
    int GetPoolCount() const { return _idle.Count(); }

    // Asks the engine to destroy the scene object of every idle instance (at the end of the
    // frame), front to back, and empties the list at once. Handed-out instances are untouched;
    // the pool stays usable. (Inside a derived pool, this hides the engine's free Destroy:
    // call Engine::Destroy(object) by its full name there.)
    void Destroy() { _idle.DestroyAll(); }

protected:
    ComponentPool() = default;

private:
    Detail::IdleList<T> _idle;
};

}  // namespace Fwk::Core
