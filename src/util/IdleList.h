// The idle list that PoolBase and ComponentPool share: links to idle instances, oldest first,
// each at most once. Owned by its pool; it never creates or owns instances.
#pragma once

#include <algorithm>
#include <concepts>
#include <list>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/core/World.h"

namespace Fwk::Core::Detail {

template <class T>
requires std::derived_from<T, Engine::Behaviour>
class IdleList {
public:
    using List = std::list<Engine::Link<T>>;

    const List& Items() const { return _items; }
    int Count() const { return static_cast<int>(_items.size()); }

    // Identity by handle: a destroyed entry never matches a live instance.
    bool Contains(const T& obj) const {
        const Engine::Handle handle = obj.GetHandle();
        return std::any_of(_items.begin(), _items.end(),
                           [&](const Engine::Link<T>& l) { return l.GetHandle() == handle; });
    }

    void Append(T& obj) { _items.emplace_back(obj); }

    // Takes the oldest entry. Entries destroyed while idle are dropped on the way, so a true
    // answer always comes with a live instance.
    bool TakeFront(Engine::Link<T>& obj) {
        obj = nullptr;
        while (!_items.empty()) {
            Engine::Link<T> front = _items.front();
            _items.pop_front();
            if (front) {
                obj = front;
                return true;
            }
        }
        return false;
    }

    // Asks the world to destroy each idle instance's scene object (end of frame), then forgets
    // them all.
    void DestroyAll() {
        for (const Engine::Link<T>& l : _items)
            if (T* obj = l.TryGet()) Engine::Destroy(obj->Owner());
        _items.clear();
    }

private:
    List _items;
};

}  // namespace Fwk::Core::Detail
