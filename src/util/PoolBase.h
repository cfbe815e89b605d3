// A plain object that keeps idle instances of a behaviour for reuse, first in, first out.
// The pool never creates, shows or hides instances and does not own them (the scene does): it
// holds links, so an instance destroyed while idle simply drops out. Derive a concrete pool
// for a behaviour type. Main thread only.
//
// Release hands an idle instance out; Retain takes one back in (the reverse of the words'
// use in reference counting).
#pragma once

#include <concepts>

#include "src/util/IdleList.h"

namespace Fwk::Core {

template <class T>
requires std::derived_from<T, Engine::Behaviour>
class PoolBase {
public:
    using List = typename Detail::IdleList<T>::List;

    // The idle instances, oldest first.
    const List& Pool() const { return _idle.Items(); }

    // Sets `obj` to none, then hands out the oldest idle instance: false (obj none) when none
    // is idle. Constant time, apart from skipping instances destroyed while idle.
    bool Release(Engine::Link<T>& obj) { return _idle.TakeFront(obj); }

    // Takes `obj` back at the end of the list; does nothing if it is already idle here.
    // Linear in the number of idle instances. The instance itself is left untouched.
    void Retain(T& obj) {
        if (!_idle.Contains(obj)) _idle.Append(obj);
    }

    // Number of instances in the list.
    int GetPoolCount() const { return _idle.Count(); }

    // Asks the engine to destroy the scene object of every idle instance (at the end of the
    // frame), front to back, and empties the list at once. Handed-out instances are untouched;
    // the pool stays usable.
    void Destroy() { _idle.DestroyAll(); }

protected:
    PoolBase() = default;
    ~PoolBase() = default;
    // Copies would hand the same instance out twice.
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    PoolBase(PoolBase&&) = default;
    PoolBase& operator=(PoolBase&&) = default;

private:
    Detail::IdleList<T> _idle;
};

}  // namespace Fwk::Core
