// The race scene played in this process by the game's bot (src/tools/RaceBot), with what the
// long tests watch after every frame: the state codes and their order, the races armed and
// confirmed, the payouts the player's ranks earn against the balance, a census of what lives
// in the world, and the process's memory. The soak and the tap storm share it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/io/PreferenceStore.h"
#include "engine/loop/Time.h"
#include "src/game/GameData.h"
#include "src/game/MoneyController.h"
#include "src/tools/RaceBot.h"
#include "src/ui/ResultController.h"
#include "support/LogCapture.h"
#include "support/RaceFixture.h"
#include "support/RunLength.h"

#if defined(__SANITIZE_ADDRESS__)
#define TR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TR_ASAN 1
#endif
#endif
#ifdef TR_ASAN
// The sanitizer runtime's own count (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace TestSupport {

#ifdef TR_ASAN
inline constexpr bool SanitizerKeepsFreedBlocks = true;
#else
inline constexpr bool SanitizerKeepsFreedBlocks = false;
#endif

// What lives in the world at one moment.
struct Census {
    std::size_t objects = 0, components = 0, tasks = 0, tweens = 0, delayedCalls = 0,
                playingSources = 0;
    bool operator==(const Census&) const = default;
    std::string Text() const {
        return fmt::format(
            "{} scene objects, {} components, {} frame tasks, {} tweens, {} delayed calls, "
            "{} playing sources",
            objects, components, tasks, tweens, delayedCalls, playingSources);
    }
    static Census Of(Engine::World& world, const Engine::TweenSystem& tweens) {
        Census c;
        for (Engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
            c.objects += scene->ObjectCount();
            for (Engine::Transform* root : scene->Roots())
                root->Owner().VisitDepthFirst(true, [&](const Engine::SceneObject& o) {
                    c.components += o.Components().size();
                    for (const auto* source : o.GetComponents<Engine::AudioSource>())
                        c.playingSources += source->IsPlaying() ? 1 : 0;
                    return true;
                });
        }
        c.tasks = world.Tasks().RunningCount();
        c.tweens = tweens.RunningCount();
        c.delayedCalls = world.Delayed().Count();
        return c;
    }
};

// The process's memory: resident pages, and the bytes the heap has handed out and not had
// back (the sanitizer's count when it runs, as its quarantine keeps freed blocks resident).
struct Memory {
    std::size_t resident = 0, heap = 0;
    static Memory Now() {
        Memory m;
        std::ifstream statm("/proc/self/statm");
        std::size_t size = 0, pages = 0;
        statm >> size >> pages;
        m.resident = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
#ifdef TR_ASAN
        m.heap = __sanitizer_get_current_allocated_bytes();
#else
        m.heap = mallinfo2().uordblks;
#endif
        return m;
    }
};

// Reads the shared game state after each frame and notes whatever must never be: a state
// code outside its documented values or out of order, a balance that moves by anything but
// the payout of the race just confirmed.
class RaceWatch {
public:
    RaceWatch()
        : _balance(Engine::Prefs::GetInt(Game::MoneyController::MoneyKey)), _start(_balance) {}

    void AfterFrame() {
        using Game::GameData;
        const std::pair<int, int> now{GameData::GameState, GameData::GameSubState};
        const std::uint64_t frame = Engine::Time::FrameCount();
        const auto fault = [&](const std::string& what) {
            if (_faults.size() < 20) _faults.push_back(fmt::format("frame {}: {}", frame, what));
        };
        if (now.first != 0 && now.first != 100 && now.first != 120)
            fault(fmt::format("GameState {}", now.first));
        if (now.second != 0 && now.second != 10 && now.second != 20 && now.second != 50)
            fault(fmt::format("GameSubState {}", now.second));
        if (GameData::RaceRank < 0 || GameData::RaceRank > GameData::RunnerCount)
            fault(fmt::format("RaceRank {}", GameData::RaceRank));
        for (int count : GameData::TangleStartState)
            if (count < 0 || count > 6) fault(fmt::format("an obstacle count of {}", count));

        if (now != _state) {
            if (!Follows(_state, now))
                fault(fmt::format("state {}/{} after {}/{}", now.first, now.second, _state.first,
                                  _state.second));
            if (now == std::pair{100, 0}) ++_armed;
            if (now == std::pair{100, 50}) _rank = GameData::RaceRank - 1;
            if (now.first == 120) {
                ++_confirmed;
                _owed += Game::ResultController::Payout(_rank);
                _paid += Game::ResultController::Payout(_rank);
            }
            _state = now;
        }
        const int balance = Engine::Prefs::GetInt(Game::MoneyController::MoneyKey);
        if (balance != _balance) {
            if (balance - _balance != _owed)
                fault(fmt::format("the balance went from {} to {} with {} owed", _balance, balance,
                                  _owed));
            _owed = 0;
            _balance = balance;
        }
    }

    int Armed() const { return _armed; }
    int Confirmed() const { return _confirmed; }
    // The balance at the start plus every payout the player's ranks earned.
    long long Expected() const { return _start + _paid; }
    const std::vector<std::string>& Faults() const { return _faults; }
    std::string State() const { return fmt::format("{}/{}", _state.first, _state.second); }

private:
    // The codes' documented order; a frame sees at most one step of it.
    static bool Follows(std::pair<int, int> before, std::pair<int, int> after) {
        static const std::pair<std::pair<int, int>, std::pair<int, int>> steps[] = {
            {{0, 0}, {100, 0}},     {{100, 0}, {100, 10}},  {{100, 10}, {100, 20}},
            {{100, 20}, {100, 50}}, {{100, 50}, {120, 50}}, {{120, 50}, {100, 0}}};
        for (const auto& [a, b] : steps)
            if (a == before && b == after) return true;
        return false;
    }

    std::pair<int, int> _state{0, 0};
    int _armed = 0, _confirmed = 0, _rank = -1;
    int _balance, _start;
    long long _owed = 0, _paid = 0;
    std::vector<std::string> _faults;
};

// The race scene with the bot in the loop and a watch after every frame.
class BotRaceFixture : public RaceFixture {
protected:
    explicit BotRaceFixture(float tapDelay = Game::RaceBot::DefaultTapDelay) : bot(tapDelay) {
        LoadContent("scenes/main.json");
    }
    ~BotRaceFixture() override { SetBotPlaying(false); }

    void SetBotPlaying(bool playing) {
        if (playing == _botPlaying) return;
        if (playing)
            loop.AddSystem(bot);
        else
            loop.RemoveSystem(bot);
        _botPlaying = playing;
    }
    // Frames until `done` holds, the watch after each; false after `seconds` of game time.
    template <class F>
    bool PlayUntil(F&& done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) return false;
            Frame();
            watch.AfterFrame();
        }
        return true;
    }
    // The log's warnings and errors, one a line.
    std::string Complaints() const {
        std::string text;
        for (const auto& line : log.lines)
            if (line.level != Engine::LogLevel::Info) text += line.message + "\n";
        return text;
    }

    LogCapture log;
    Game::RaceBot bot;
    RaceWatch watch;

private:
    bool _botPlaying = false;
};

}  // namespace TestSupport
