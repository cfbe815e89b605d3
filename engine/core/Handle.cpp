/*
 * Keeps one process-wide table of live entities. Construction takes a slot and moves it to its
 * next generation, destruction clears the pointer and frees the slot, and Resolve returns an
 * entity only when index and generation both fit.
 */
#include "engine/core/Handle.h"

#include <vector>

#include "engine/core/Slots.h"

namespace Engine {
namespace {

struct Slot {
    Entity* entity = nullptr;
    std::uint32_t generation = 0;
};

struct Table {
    SlotTable<Slot> slots;  // index 0 is never valid
    std::size_t live = 0;
};

Table& GetTable() {
    // Built on first use, so entities constructed during static initialisation find it ready.
    static Table table;
    return table;
}

}  // namespace

Entity::Entity() {
    Table& t = GetTable();
    const std::uint32_t index = t.slots.Take();
    Slot& slot = t.slots[index];
    // When slot 5 is reused after generation 1, the generation changes, so an old {5, 1} handle
    // stops resolving.
    slot.generation = NextGeneration(slot.generation);
    slot.entity = this;
    _handle = {index, slot.generation};
    ++t.live;
}

Entity::~Entity() {
    Table& t = GetTable();
    Slot& slot = t.slots[_handle.index];
    slot.entity = nullptr;
    t.slots.Free(_handle.index);
    --t.live;
}

Entity* Entity::Resolve(Handle handle) {
    if (handle.generation == 0) return nullptr;
    const Table& t = GetTable();
    if (!t.slots.Contains(handle.index)) return nullptr;
    const Slot& slot = t.slots[handle.index];
    return slot.generation == handle.generation ? slot.entity : nullptr;
}

std::size_t Entity::LiveCount() {
    return GetTable().live;
}

}  // namespace Engine
