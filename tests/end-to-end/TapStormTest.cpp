// A storm of taps: presses, releases and moves at random screen points (seeded), one every
// frame, through whole races: the fade-in, the countdown, the running, the boards sliding
// in and out, the puzzle's moves and its lock after a solution, the result screen and its
// button's lock, the fade-out. First the storm alone, then with the bot playing through it,
// then the bot alone. Nothing may crash or be reported by the sanitizers, the state codes
// keep their documented values and order, the balance moves only by the payouts earned,
// and the bot still finishes a race once the storm is over.
//
// TR_STORM_RACES sets the races the storm blows through with the bot (default 2),
// TR_STORM_SEED the storm's seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "end-to-end/BotRace.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "src/game/MoneyController.h"
#include "src/tangle/BoardController.h"
#include "src/tools/TangleSolver.h"

namespace {

// Queues one pointer event at the end of every frame whose queue is empty: a press, a
// release or a move, anywhere on the screen or just beyond its edges, or (every other
// event, when there is one) close to something on the screen a player could tap: a piece or
// slot of the board in sight, the result screen's button.
class TapStorm : public Engine::FrameSystem {
public:
    explicit TapStorm(std::uint32_t seed) : _random(seed) {}
    void Present() override {
        if (Engine::Input::QueuedCount() > 0) return;
        const float w = static_cast<float>(Engine::Screen::Width());
        const float h = static_cast<float>(Engine::Screen::Height());
        std::uniform_real_distribution<float> x(-20.0f, w + 20.0f), y(-20.0f, h + 20.0f);
        std::uniform_real_distribution<float> jitter(-40.0f, 40.0f);
        std::uniform_int_distribution<int> kind(0, 4);
        const int k = kind(_random);
        const auto what = k < 2   ? Engine::PointerEvent::Kind::Press
                          : k < 4 ? Engine::PointerEvent::Kind::Release
                                  : Engine::PointerEvent::Kind::Move;
        glm::vec2 at{x(_random), y(_random)};
        const std::vector<glm::vec2> targets = Targets(w, h);
        if (!targets.empty() && (_random() & 1)) {
            std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
            at = targets[pick(_random)] + glm::vec2(jitter(_random), jitter(_random));
        }
        Engine::Input::Queue({what, at});
        ++events;
    }
    long events = 0;

private:
    // Only what stands on the screen: no finger reaches the result screen parked below it.
    static std::vector<glm::vec2> Targets(float w, float h) {
        std::vector<glm::vec2> at;
        const auto add = [&](glm::vec2 p) {
            if (p.x >= 0 && p.y >= 0 && p.x < w && p.y < h) at.push_back(p);
        };
        Engine::World& world = Engine::World::Current();
        if (auto* board = world.FindObjectOfType<Game::BoardController>())
            if (const Game::RopeGameController* puzzle = board->RopeGame()) {
                const Game::TangleSolver solver(*puzzle);
                for (const auto& list : {solver.Pieces(), solver.Slots()})
                    for (const Engine::SceneObject* o : list)
                        if (o)
                            if (auto p = solver.ScreenPoint(*o)) add(*p);
            }
        if (auto* result = world.FindObjectOfType<Game::ResultController>())
            if (auto* button = result->Owner().GetComponentInChildren<Engine::Button>()) {
                const glm::vec3 p = button->Owner().GetTransform().Position();
                add({p.x, p.y});
            }
        return at;
    }
    std::mt19937 _random;
};

std::uint32_t StormSeed() {
    const char* text = std::getenv("TR_STORM_SEED");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20240601u;
}

class TapStormTest : public TestSupport::BotRaceFixture {
protected:
    ~TapStormTest() override { Storm(false); }
    void Storm(bool on) {
        if (on == _on) return;
        if (on)
            loop.AddSystem(storm);
        else
            loop.RemoveSystem(storm);
        _on = on;
    }
    TapStorm storm{StormSeed()};

private:
    bool _on = false;
};

TEST_F(TapStormTest, TapsEverywhereThroughWholeRacesBreakNothingAndTheBotFinishesAfter) {
    const int races = TestSupport::RunLength("TR_STORM_RACES", 2);
    // The storm alone, from the launch: the fade-in, the countdown, the running, the first
    // board and the puzzle under random taps.
    Storm(true);
    PlayUntil([] { return false; }, 30.0);
    // The bot plays through the storm.
    SetBotPlaying(true);
    ASSERT_TRUE(PlayUntil([&] { return watch.Confirmed() >= races; }, 200.0 * races))
        << watch.Confirmed() << " races confirmed; state " << watch.State();
    // The storm stops; the bot finishes a race of its own.
    Storm(false);
    const int before = watch.Confirmed();
    ASSERT_TRUE(PlayUntil([&] { return watch.Confirmed() > before; }, 150.0))
        << "state " << watch.State();
    ASSERT_TRUE(PlayUntil([&] { return Game::GameData::GameState == 100; }, 10.0))
        << "the next race is armed";

    for (const auto& fault : watch.Faults()) ADD_FAILURE() << fault;
    EXPECT_EQ(Engine::Prefs::GetInt(Game::MoneyController::MoneyKey), watch.Expected());
    EXPECT_EQ(Engine::PreferenceStore(PrefsFile()).GetInt(Game::MoneyController::MoneyKey),
              watch.Expected());
    EXPECT_EQ(Complaints(), "");
    std::printf("storm: %ld pointer events, %d races, the bot's taps %d, balance %d\n",
                storm.events, watch.Confirmed(), bot.Taps(),
                Engine::Prefs::GetInt(Game::MoneyController::MoneyKey));
}

}  // namespace
