// Parts of a world: module state that lives exactly as long as the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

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
    World world;
    EXPECT_EQ(world.TryPart<Ledger>(), nullptr);
    Ledger& ledger = world.Part<Ledger>();
    ledger.entries = 3;
    EXPECT_EQ(&world.Part<Ledger>(), &ledger);
    EXPECT_EQ(world.TryPart<Ledger>(), &ledger);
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
