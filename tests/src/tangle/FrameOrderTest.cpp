// The frame-order rule the race relies on: a tangle-cleared flag raised by a carry's end or a
// "Debug" tap is still set when the frame tasks of that frame run, as long as the component
// that clears it runs its per-frame hook at an execution order below the puzzle's.
#include <gtest/gtest.h>

#include <functional>

#include "SmallPuzzle.h"
#include "TangleFixture.h"
#include "engine/core/TypeFacts.h"
#include "engine/loop/Task.h"

using namespace Engine;
using Game::GameData;
using Game::RopeGameController;
using TestSupport::SmallPuzzle;

namespace {

// Stand-in for the player's runner: a frame task that watches the flag every frame.
class FlagWatcher : public Behaviour {
public:
    bool seen = false;

protected:
    void Start() override { StartTask(Watch()); }

private:
    Task Watch() {
        for (;;) {
            if (GameData::isTangleClearForPlayer) seen = true;
            co_await WaitFrame();
        }
    }
};

// Stand-ins for the main controller, which clears the flag in its per-frame hook: one at the
// default order, one that (wrongly) runs after the puzzle.
class ConsumerBefore : public Behaviour {
protected:
    void Update() override { GameData::TakeSolutionForPlayer(); }
};
class ConsumerAfter : public Behaviour {
protected:
    void Update() override { GameData::TakeSolutionForPlayer(); }
};

struct OrderCase {
    const char* name;
    bool debugTap;       // raise by a "Debug" tap, else by the end of a carry
    bool consumerAfter;  // the consumer runs at order 200
    bool seenByTheWatcher;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameOrderTest : public TestSupport::TangleFixture,
                       public testing::WithParamInterface<OrderCase> {};

TEST_P(FrameOrderTest, AFlagRaisedThisFrameIsSeenByTheFrameTasks) {
    const OrderCase& c = GetParam();
    ASSERT_EQ(ExecutionOrderOf(typeid(RopeGameController)), RopeGameController::UpdateOrder);
    SetExecutionOrder(typeid(ConsumerAfter), 200);
    LoadText(SmallPuzzle::Default().With({"Debug", {0, 3, 0}}).Json());
    SceneObject& stand = Make("Stand-ins");
    auto& watcher = stand.AddComponent<FlagWatcher>();
    if (c.consumerAfter)
        stand.AddComponent<ConsumerAfter>();
    else
        stand.AddComponent<ConsumerBefore>();
    GameData::ArmRace();  // the consumers take the flag only while the race is live
    Frame();
    auto& camera = FindComponent<Camera>("Cam");
    auto& game = FindComponent<RopeGameController>("Puzzle");
    if (c.debugTap) {
        Tap(camera, Find("Puzzle/Debug"));
    } else {
        Tap(camera, Find("Puzzle/Button1"));
        for (int i = 0; i < 30 && game.IsMoveWaiting(); ++i) Frame();
        Tap(camera, Find("Puzzle/Cube1"));  // the pieces are in order: the carry solves
        for (int i = 0; i < 30 && game.IsMoveWaiting(); ++i) Frame();
        ASSERT_TRUE(game.IsDisableButton()) << "solved";
    }
    EXPECT_EQ(watcher.seen, c.seenByTheWatcher);
    Frame();
    EXPECT_FALSE(GameData::isTangleClearForPlayer) << "consumed by the next per-frame hook";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameOrderTest,
    testing::Values(OrderCase{"DebugTapConsumerBefore", true, false, true},
                    OrderCase{"CarryConsumerBefore", false, false, true},
                    OrderCase{"CarryConsumerAfter", false, true, true},
                    // Why the order matters: a consumer after the puzzle clears a tap's flag
                    // within the same per-frame step, before any frame task can see it.
                    OrderCase{"DebugTapConsumerAfter", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
