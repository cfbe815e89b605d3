/*
 * Gives each entity a slot and a generation in one shared table, and publishes the table's records
 * so that Resolve can read them inline.
 */
#include "engine/core/Handle.h"

#include <vector>

#include "engine/core/Slots.h"

namespace Engine {

struct Entity::Table {
    SlotTable<Slot> slots;  // index 0 is never valid
    std::size_t live = 0;
};

Entity::Table& Entity::GetTable() {
    static Table table;
    return table;
}

void Entity::PublishSlots() {
    const Table& t = GetTable();
    s_slots = t.slots.Data();
    s_slotCount = t.slots.Size();
}

Entity::Entity() {
    Table& t = GetTable();
    const std::uint32_t index = t.slots.Take();
    Slot& slot = t.slots[index];
    // A new generation on reuse keeps handles to the slot's former entity from resolving to this
    // one.
    slot.generation = NextGeneration(slot.generation);
    slot.entity = this;
    _handle = {index, slot.generation};
    ++t.live;
    PublishSlots();  // the records may have moved
}

Entity::~Entity() {
    Table& t = GetTable();
    Slot& slot = t.slots[_handle.index];
    // Old handles still match the generation until the slot is reused; the null makes them resolve
    // to nothing.
    slot.entity = nullptr;
    t.slots.Free(_handle.index);
    --t.live;
}

std::size_t Entity::LiveCount() {
    return GetTable().live;
}

}  // namespace Engine
