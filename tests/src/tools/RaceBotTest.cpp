// The bot in the race scene: it plays a whole race and the start of the next through taps
// alone, at its pace (never two presses closer than its delay, nor before its last tap was
// released), and only where a person would tap: on a board at rest that takes taps, or on
// the result screen; never during the fades, the countdown or the running.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "engine/trace/Trace.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/tangle/BoardController.h"
#include "src/tools/RaceBot.h"
#include "src/tools/TangleSolver.h"
#include "support/RaceFixture.h"
#include "support/TempFolder.h"

using Game::GameData;

namespace {

class RaceBotTest : public TestSupport::RaceFixture, public testing::WithParamInterface<float> {
protected:
    ~RaceBotTest() override {
        if (bot) loop.RemoveSystem(*bot);
    }
    // What the end of a frame showed: whether a tap there would have been a person's.
    struct Moment {
        bool puzzleTakesTaps = false;
        bool resultShown = false;
    };
    static Moment Look() {
        Moment m;
        if (auto* board = Engine::World::Current().FindObjectOfType<Game::BoardController>())
            if (board->RopeGame())
                m.puzzleTakesTaps = Game::TangleSolver(*board->RopeGame()).TakesTaps();
        m.resultShown = GameData::GameState == GameData::StateRaceLive &&
                        GameData::GameSubState == GameData::SubStatePlayerGoal;
        return m;
    }
    std::unique_ptr<Game::RaceBot> bot;
};

TEST_P(RaceBotTest, PlaysARaceAndTheNextThroughTapsAtItsPaceWhereAPersonWould) {
    const float delay = GetParam();
    LoadContent("scenes/main.json");
    bot = std::make_unique<Game::RaceBot>(delay);
    loop.AddSystem(*bot);

    Moment before;
    double lastPress = -1e9;
    std::uint64_t lastPressFrame = 0;
    int presses = 0, races = 0, boardsOfTheNextRace = 0;
    int state = GameData::GameState;
    for (int frame = 0; frame < 30 * 150 && boardsOfTheNextRace < 1; ++frame) {
        Frame();
        if (Engine::Input::GetPointerDown()) {
            ++presses;
            SCOPED_TRACE("press " + std::to_string(presses) + " at " + std::to_string(Now()));
            EXPECT_TRUE(before.puzzleTakesTaps || before.resultShown) << "nothing to tap";
            EXPECT_GE(Now() - lastPress, delay - 1e-6) << "too soon after the last";
            EXPECT_GE(Engine::Time::FrameCount() - lastPressFrame, 2u) << "before the release";
            lastPress = Now();
            lastPressFrame = Engine::Time::FrameCount();
        }
        if (state != GameData::GameState && GameData::GameState == GameData::StateResultConfirmed)
            ++races;
        state = GameData::GameState;
        if (races == 1 && GameData::TangleStartState[GameData::PlayerNo] == 2)
            ++boardsOfTheNextRace;
        before = Look();
    }
    EXPECT_EQ(races, 1);
    EXPECT_EQ(Engine::Prefs::GetInt(Game::MoneyController::MoneyKey), 300) << "it won";
    EXPECT_EQ(boardsOfTheNextRace, 1) << "it plays on: the next race past its first board";
    EXPECT_EQ(bot->Taps(), presses);
}

INSTANTIATE_TEST_SUITE_P(Delays, RaceBotTest, testing::Values(0.0f, 0.4f, 1.0f),
                         [](const auto& info) {
                             return "Delay" + std::to_string(static_cast<int>(info.param * 10)) +
                                    "Tenths";
                         });

TEST(RaceBotDelay, IsZeroSecondsOrMore) {
    for (float delay :
         {-0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(Game::RaceBot{delay}, std::invalid_argument) << delay;
}

// Dragging: the same race, paid in full, every carry made by a drag, and every lift and drop
// heard (the trace has a sound for each).
class RaceBotDrag : public TestSupport::RaceFixture {
protected:
    TestSupport::TempFolder folder{"drag-race"};
};

TEST_F(RaceBotDrag, PlaysARaceByDraggingAndEveryLiftAndDropIsHeard) {
    LoadContent("scenes/main.json");
    Engine::Trace::Open(folder.path / "trace.jsonl");
    Game::RaceBot bot(0.4f, true);
    loop.AddSystem(bot);
    for (int frame = 0;
         frame < 30 * 60 && Engine::Prefs::GetInt(Game::MoneyController::MoneyKey) == 0; ++frame)
        Frame();
    loop.RemoveSystem(bot);
    Engine::Trace::Close();
    EXPECT_EQ(Engine::Prefs::GetInt(Game::MoneyController::MoneyKey), 300) << "it won and was paid";
    EXPECT_GE(bot.Drags(), 5) << "a carry a board, by dragging";

    std::ifstream in(folder.path / "trace.jsonl");
    std::map<std::string, int> events, sounds;
    for (std::string line; std::getline(in, line);) {
        const auto field = [&](std::string_view key) {
            const std::string quoted = "\"" + std::string(key) + "\":\"";
            const std::size_t at = line.find(quoted);
            if (at == std::string::npos) return std::string();
            const std::size_t from = at + quoted.size();
            return line.substr(from, line.find('"', from) - from);
        };
        const std::string event = field("event");
        ++events[event];
        if (event == "sound") ++sounds[field("name")];
    }
    EXPECT_EQ(events["puzzle_carry"], events["puzzle_drop"]);
    EXPECT_GE(events["puzzle_lift"], 5);
    EXPECT_EQ(sounds["lift"], events["puzzle_lift"]);
    EXPECT_EQ(sounds["drop"], events["puzzle_drop"]);
    EXPECT_EQ(sounds["put_back"], events["puzzle_put_back"]);
    int effects = 0;
    for (const auto& [name, count] : sounds) effects += name != "Quorvane_BGM" ? 1 : 0;
    EXPECT_GE(effects, 6) << "different effects over a race";
}

}  // namespace
