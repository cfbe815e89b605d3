// Slot tables for generational records (handles, frame tasks, tweens) and the ids that name
// them. A table reserves slot 0 itself, so index 0 and generation 0 can both mean none; freed
// slots are reused, and the generation of a reused slot moves on so that stale ids stop
// resolving.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// The generation after `generation`, never 0.
constexpr std::uint32_t NextGeneration(std::uint32_t generation) {
    return generation + 1 == 0 ? 1 : generation + 1;
}

// The id of a record in its owner's slot table: the slot, and the generation the slot had
// when the id was made. Generation 0 means none. Only the owner makes ids and reads their
// parts; handles with operations of their own (TaskHandle, TweenHandle) derive from it.
template <class Owner>
class GenerationalId {
public:
    GenerationalId() = default;
    bool IsNone() const { return _generation == 0; }
    friend bool operator==(GenerationalId, GenerationalId) = default;

protected:
    GenerationalId(std::uint32_t index, std::uint32_t generation)
        : _index(index), _generation(generation) {}

private:
    friend Owner;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

template <class Record>
class SlotTable {
public:
    SlotTable() : _records(1) {}

    // A free slot: one freed before, else a new default-constructed record. Never 0.
    std::uint32_t Take() {
        if (!_free.empty()) {
            const std::uint32_t index = _free.back();
            _free.pop_back();
            return index;
        }
        _records.emplace_back();
        // Room to free every slot there is room for: a Free never allocates.
        if (_free.capacity() < _records.capacity()) _free.reserve(_records.capacity());
        return static_cast<std::uint32_t>(_records.size() - 1);
    }
    // The slot may be handed out again (its record stays until then).
    void Free(std::uint32_t index) { _free.push_back(index); }
    // Room for this many slots, so that taking and freeing them allocates nothing.
    void Reserve(std::size_t slots) {
        _records.reserve(slots + 1);
        _free.reserve(slots);
    }

    // Whether the index names a slot of the table (0, reserved, never does).
    bool Contains(std::uint32_t index) const { return index != 0 && index < _records.size(); }
    // Every slot's record, the reserved one first; valid until the next Take.
    const Record* Data() const { return _records.data(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(_records.size()); }
    Record& operator[](std::uint32_t index) { return _records[index]; }
    const Record& operator[](std::uint32_t index) const { return _records[index]; }
    // Every slot but the reserved one, freed ones included.
    auto begin() { return _records.begin() + 1; }
    auto end() { return _records.end(); }

    // Drops the records that are no longer alive (Record::alive) from a start-order list and
    // frees their slots. Callers that free only here never see an index twice in the order.
    void CompactOrder(std::vector<std::uint32_t>& order) {
        std::size_t kept = 0;
        for (std::uint32_t index : order) {
            if (_records[index].alive)
                order[kept++] = index;
            else
                Free(index);
        }
        order.resize(kept);
    }

private:
    std::vector<Record> _records;
    std::vector<std::uint32_t> _free;
};

}  // namespace Engine
