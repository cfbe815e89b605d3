// What the world lets game code reach, and its parts: module state that lives exactly as long
// as the world.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/loop/TaskScheduler.h"

using namespace Engine;

namespace {

// The frame phases belong to the frame loop, the clock is read-only outside it (Time's setters
// check their values), and frame task records are the scheduler's.
template <class W>
concept RunsPhases = requires(W& w) {
    w.RunUpdates();
    w.RunPendingDestroys();
};
template <class W>
concept WritesTheClock = requires(W& w) {
    w.MutableClock();
};
template <class S>
concept ShowsRecords = requires(TaskHandle h) {
    S::RecordOf(h);
};
struct OpenWorld {  // what the checks would see if the phases were public
    void RunUpdates() {}
    void RunPendingDestroys() {}
};
static_assert(RunsPhases<OpenWorld>);
static_assert(!RunsPhases<World>);
static_assert(!WritesTheClock<World>);
static_assert(std::is_same_v<decltype(std::declval<World&>().Clock()), const TimeState&>);
static_assert(!ShowsRecords<TaskScheduler>);

std::vector<std::string> g_events;

struct Ledger {
    ~Ledger() { g_events.push_back("ledger gone"); }
    int entries = 0;
};

// Writes to the ledger on destruction, as a collider leaves its collision world.
class Clerk : public Behaviour {
protected:
    void OnDestroy() override {
        ++World::Current().Part<Ledger>().entries;
        g_events.push_back("clerk gone");
    }
};

TEST(WorldPart, IsMadeOnFirstUseAndIsTheSameUntilTheWorldEnds) {
    EXPECT_EQ(World::TryCurrentPart<Ledger>(), nullptr);  // no world
    World world;
    EXPECT_EQ(world.TryPart<Ledger>(), nullptr);
    EXPECT_EQ(World::TryCurrentPart<Ledger>(), nullptr);
    Ledger& ledger = world.Part<Ledger>();
    ledger.entries = 3;
    EXPECT_EQ(&world.Part<Ledger>(), &ledger);
    EXPECT_EQ(world.TryPart<Ledger>(), &ledger);
    EXPECT_EQ(World::TryCurrentPart<Ledger>(), &ledger);
}

TEST(WorldPart, OutlivesTheObjectsAndANewWorldStartsClean) {
    g_events.clear();
    {
        World world;
        world.Part<Ledger>().entries = 5;
        world.CreateObject("Clerk").AddComponent<Clerk>();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"clerk gone", "ledger gone"}));

    World next;
    EXPECT_EQ(next.TryPart<Ledger>(), nullptr);
    EXPECT_EQ(next.Part<Ledger>().entries, 0);
}

}  // namespace
