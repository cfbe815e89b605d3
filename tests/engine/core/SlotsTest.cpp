// The slot table behind handles, frame tasks and tweens.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Slots.h"

using namespace Engine;

namespace {

// Checks that slot numbers are recycled predictably and that a handle to a destroyed entity never
// resolves to whatever takes its slot next. The first tests drive a bare table through Take, Free
// and CompactOrder, with a flag in each record marking which slots are still in use. The last goes
// through Entity, where a handle's index picks the slot and its generation must match the current
// occupant.
struct Record {
    bool alive = false;
};

struct Probe : Entity {};

TEST(SlotTable, NeverHandsOutSlotZeroAndReusesFreedSlots) {
    SlotTable<Record> table;
    EXPECT_FALSE(table.Contains(0)) << "slot 0 is reserved from the start";
    const std::uint32_t first = table.Take();
    const std::uint32_t second = table.Take();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_TRUE(table.Contains(second));
    EXPECT_FALSE(table.Contains(3));
    table.Free(first);
    EXPECT_EQ(table.Take(), first);
    EXPECT_EQ(table.Take(), 3u);
}

TEST(SlotTable, CompactingAStartOrderFreesTheEndedOnesOnly) {
    SlotTable<Record> table;
    std::vector<std::uint32_t> order;
    for (int i = 0; i < 4; ++i) {
        order.push_back(table.Take());
        table[order.back()].alive = true;
    }
    // Positions 1 and 3 of the order hold slots 2 and 4, so compacting frees 2, then 4. Take then
    // gives 4, 2 and, with no freed slot left, the new slot 5.
    table[order[1]].alive = false;
    table[order[3]].alive = false;
    table.CompactOrder(order);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(table.Take(), 4u) << "freed in order, reused last freed first";
    EXPECT_EQ(table.Take(), 2u);
    EXPECT_EQ(table.Take(), 5u);
}

TEST(NextGeneration, SkipsZero) {
    EXPECT_EQ(NextGeneration(0), 1u);
    EXPECT_EQ(NextGeneration(7), 8u);
    // Adding 1 wraps to 0 in 32 bits, so the result moves on to 1.
    EXPECT_EQ(NextGeneration(0xFFFFFFFFu), 1u);
}

// Handles resolve through the entity table's records, which move as the table grows.
TEST(EntityHandles, ResolveWhileTheTableGrowsAndStopOnceTheEntityIsGone) {
    auto first = std::make_unique<Probe>();
    const Handle handle = first->GetHandle();
    std::vector<std::unique_ptr<Probe>> more;
    for (int i = 0; i < 5000; ++i) more.push_back(std::make_unique<Probe>());
    EXPECT_EQ(Entity::Resolve(handle), first.get());
    EXPECT_EQ(Entity::Resolve(more.back()->GetHandle()), more.back().get());

    first.reset();
    EXPECT_EQ(Entity::Resolve(handle), nullptr);
    const auto reuser = std::make_unique<Probe>();  // takes the slot just freed
    // Fatal on mismatch, because the stale check below proves nothing unless both handles share an
    // index.
    ASSERT_EQ(reuser->GetHandle().index, handle.index);
    EXPECT_EQ(Entity::Resolve(handle), nullptr) << "a stale handle stays stale in a reused slot";
    EXPECT_EQ(Entity::Resolve(reuser->GetHandle()), reuser.get());

    EXPECT_EQ(Entity::Resolve(Handle{}), nullptr);
    EXPECT_EQ(Entity::Resolve(Handle{0, 1}), nullptr) << "slot 0 is reserved";
    EXPECT_EQ(Entity::Resolve(Handle{1u << 30, 1}), nullptr) << "beyond the table";
}

}  // namespace
