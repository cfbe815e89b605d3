// Non-owning links between scene objects and components. A link stores a handle and
// resolves it on every use: once its target is destroyed it compares equal to none, and
// using it throws MissingObjectError. Never keep raw pointers across frames; keep links.
#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>

#include "engine/core/Handle.h"
#include "engine/core/TypeFacts.h"

namespace Engine {

template <class T>
class Link {
public:
    Link() = default;
    Link(std::nullptr_t) {}
    Link(T* target)
        : _handle(target ? static_cast<const Entity*>(target)->GetHandle() : Handle{}) {}
    Link(T& target) : _handle(static_cast<const Entity&>(target).GetHandle()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Link(const Link<U>& other) : Link(other.TryGet()) {}

    // The target, or nullptr when none.
    T* TryGet() const { return static_cast<T*>(Entity::Resolve(_handle)); }
    // The target; throws MissingObjectError when none.
    T& Get() const {
        T* t = TryGet();
        if (!t) ThrowMissing();
        return *t;
    }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }

    explicit operator bool() const { return TryGet() != nullptr; }
    bool operator==(std::nullptr_t) const { return TryGet() == nullptr; }
    // Two links are equal when they resolve to the same target (two none links are equal).
    bool operator==(const Link& other) const { return TryGet() == other.TryGet(); }
    bool operator==(const T* other) const { return TryGet() == other; }

    Handle GetHandle() const { return _handle; }

private:
    [[noreturn]] void ThrowMissing() const {
        throw MissingObjectError(
            "missing object: the link to " + TypeNameOf(typeid(T)) +
            (_handle.IsNone() ? " was never set" : " points at a destroyed object"));
    }
    Handle _handle;
};

}  // namespace Engine
