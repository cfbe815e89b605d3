// Slot reuse for generational records (handles, frame tasks, tweens): slot 0 of a record list
// is never handed out, so index 0 and generation 0 can both mean none.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// A free slot of `records`, reused from `free` or appended (default-constructed).
template <class Record>
std::uint32_t TakeSlot(std::vector<Record>& records, std::vector<std::uint32_t>& free) {
    if (!free.empty()) {
        const std::uint32_t index = free.back();
        free.pop_back();
        return index;
    }
    records.emplace_back();
    return static_cast<std::uint32_t>(records.size() - 1);
}

// The generation after `generation`, never 0.
constexpr std::uint32_t NextGeneration(std::uint32_t generation) {
    return generation + 1 == 0 ? 1 : generation + 1;
}

// Drops the records that are no longer alive from a start-order list and frees their slots.
// Slots are reused only here, so an index never stands twice in the order.
template <class Record>
void CompactOrder(std::vector<std::uint32_t>& order, const std::vector<Record>& records,
                  std::vector<std::uint32_t>& free) {
    std::size_t kept = 0;
    for (std::uint32_t index : order) {
        if (records[index].alive)
            order[kept++] = index;
        else
            free.push_back(index);
    }
    order.resize(kept);
}

}  // namespace Engine
