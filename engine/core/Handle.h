// Generational handles: every scene object and component is an Entity with a handle that
// stops resolving once the entity is destroyed. Generation 0 means none.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Engine {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: none

    bool IsNone() const { return generation == 0; }
    friend bool operator==(Handle, Handle) = default;
};

// Thrown when a none link is used (unset, or its target was destroyed).
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& what) : std::runtime_error(what) {}
};

// Base of everything a link can point at. Registers itself on construction and
// unregisters on destruction, so handles go stale exactly when the object is gone.
class Entity {
public:
    Entity();
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    Handle GetHandle() const { return _handle; }

    // The live entity for a handle, or nullptr when it is none or destroyed.
    static Entity* Resolve(Handle handle);
    // Number of live entities (for tests and leak checks).
    static std::size_t LiveCount();

private:
    struct Slot {
        Entity* entity = nullptr;
        std::uint32_t generation = 0;
    };
    // The slot table's records as of the last change (Handle.cpp owns the table): Resolve
    // runs for every link followed, hundreds of times a frame, and stays a few inlined loads.
    static inline const Slot* s_slots = nullptr;
    static inline std::uint32_t s_slotCount = 0;
    struct Table;
    static Table& GetTable();
    static void PublishSlots();

    Handle _handle;
};

inline Entity* Entity::Resolve(Handle handle) {
    // Slot 0 is reserved with generation 0, which no handle that is not none carries.
    if (handle.generation == 0 || handle.index >= s_slotCount) return nullptr;
    const Slot& slot = s_slots[handle.index];
    return slot.generation == handle.generation ? slot.entity : nullptr;
}

}  // namespace Engine
