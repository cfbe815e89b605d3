// The lane workload: the race's use of triggers, bodies and animators without the game.
// N lanes, one runner each (a capsule with a physics body) moving 0.5 units along +z every
// frame; B trigger boards per lane evenly spaced from z = 40 to z = 200 and a goal at z = 246.
// A runner that enters a board stops for 30 frames, then the board's animator lifts it 10
// units out of the lane and the exit sets the runner going again; at the goal it waits 30
// frames, its lane's boards are reset and it starts again from z = 0.
//
//   bench_lane_workload [--lanes N] [--boards B] [--frames F] [--empty]
//
// Prints microseconds per frame, start-up to the end of the first frame, heap allocations in
// steady frames and the peak resident memory. --empty builds the same loop and systems with
// no objects: the difference is the workload's cost. Measure a Release build with
// TR_SANITIZE=OFF; /usr/bin/time -v gives the whole process's peak memory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

#include "support/CountAllocations.h"

namespace {

const Clock::time_point g_processStart = Clock::now();

constexpr int WaitFrames = 30;
constexpr float Speed = 0.5f;
constexpr float LaneSpacing = 4.0f;

// The board animator: a one-shot lift of 10 units over 0.5 s.
std::shared_ptr<const AnimatorController> MakeBoardController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "board_lift";
    clip->length = 0.5f;
    ClipTarget target;
    target.path = "";
    target.curves[static_cast<int>(ClipChannel::PositionY)] =
        AnimationCurve::Linear(0, 0, 0.5f, 10);
    target.channels = 1u << static_cast<int>(ClipChannel::PositionY);
    clip->targets.push_back(std::move(target));
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "board_lift";
    controller->states.push_back({"Open", clip, 1.0f, {}, {}});
    controller->Finish();
    return controller;
}

struct Counters {
    long entries = 0;
    long exits = 0;
    long laps = 0;
};

class Runner : public Behaviour {
public:
    std::vector<Animator*> boards;  // this lane's, owned by the scene
    Counters* counters = nullptr;
    float laneX = 0.0f;

protected:
    void Update() override {
        if (_running) {
            GetTransform().Translate({0, 0, Speed});
            return;
        }
        if (_wait == 0 || --_wait > 0) return;
        if (_atGoal) {
            for (Animator* board : boards) {
                board->SetEnabled(false);
                board->ResetToDefault();
            }
            GetTransform().SetPosition({laneX, 0, 0});
            _atGoal = false;
            _running = true;
            ++counters->laps;
        } else if (_board) {
            _board->SetEnabled(true);  // lifts the board; its exit sets us going
        }
    }
    void OnTriggerEnter(Collider& other) override {
        ++counters->entries;
        _running = false;
        _wait = WaitFrames;
        _atGoal = other.Owner().name == "Goal";
        _board = _atGoal ? nullptr : other.GetComponent<Animator>();
    }
    void OnTriggerExit(Collider& other) override {
        ++counters->exits;
        if (other.Owner().name != "Goal" && !_atGoal) _running = true;
    }

private:
    Animator* _board = nullptr;
    int _wait = 0;
    bool _running = true;
    bool _atGoal = false;
};

void BuildLanes(World& world, int lanes, int boardsPerLane, Counters& counters) {
    const auto controller = MakeBoardController();
    for (int lane = 0; lane < lanes; ++lane) {
        const float x = static_cast<float>(lane) * LaneSpacing;
        SceneObject& runner = world.CreateObject("Runner");
        runner.GetTransform().SetPosition({x, 0, 0});
        runner.AddComponent<CapsuleCollider>();
        runner.AddComponent<PhysicsBody>();
        Runner& r = runner.AddComponent<Runner>();
        r.counters = &counters;
        r.laneX = x;
        for (int b = 0; b < boardsPerLane; ++b) {
            const float z = boardsPerLane > 1
                                ? 40.0f + 160.0f * static_cast<float>(b) / (boardsPerLane - 1)
                                : 40.0f;
            SceneObject& obstacle = world.CreateObject("Obstacle");
            SceneObject& board = world.CreateObject("Board", &obstacle);
            board.GetTransform().SetPosition({x, 0, z});
            BoxCollider& box = board.AddComponent<BoxCollider>();
            box.size = {3, 2, 1};
            box.isTrigger = true;
            Animator& animator = board.AddComponent<Animator>();
            animator.SetController(controller);
            animator.SetEnabled(false);
            r.boards.push_back(&animator);
        }
        SceneObject& goal = world.CreateObject("Goal");
        goal.GetTransform().SetPosition({x, 0, 246});
        BoxCollider& box = goal.AddComponent<BoxCollider>();
        box.size = {3, 2, 1};
        box.isTrigger = true;
    }
}

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    int lanes = 5, boards = 5;
    long frames = 3000;
    bool empty = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> long {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a number\n", arg.c_str());
                std::exit(2);
            }
            return std::strtol(argv[++i], nullptr, 10);
        };
        if (arg == "--lanes")
            lanes = static_cast<int>(next());
        else if (arg == "--boards")
            boards = static_cast<int>(next());
        else if (arg == "--frames")
            frames = next();
        else if (arg == "--empty")
            empty = true;
        else {
            std::fprintf(stderr, "usage: %s [--lanes N] [--boards B] [--frames F] [--empty]\n",
                         argv[0]);
            return 2;
        }
    }
    if (lanes < 1 || boards < 1 || frames < 2) {
        std::fprintf(stderr, "lanes and boards must be at least 1, frames at least 2\n");
        return 2;
    }

    World world;
    FrameLoop loop(world);
    PhysicsSystem physics;
    TweenSystem tweens(world);
    AnimatorSystem animators(world);
    loop.AddSystem(physics);
    loop.AddSystem(tweens);
    loop.AddSystem(animators);
    Time::SetTargetFrameRate(30);
    const float step = loop.HeadlessStep();

    Counters counters;
    if (!empty) BuildLanes(world, lanes, boards, counters);
    loop.RunFrame(step);
    const double startupMs =
        std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();

    // Steady frames: allocations are counted after a lap's worth of warm-up.
    const long warmup = std::min<long>(frames - 1, 600);
    const auto start = Clock::now();
    std::size_t allocationsBefore = 0;
    for (long f = 1; f < frames; ++f) {
        if (f == warmup) allocationsBefore = BenchSupport::AllocationCount();
        loop.RunFrame(step);
    }
    const double totalUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const std::size_t steadyAllocations = BenchSupport::AllocationCount() - allocationsBefore;

    std::printf("mode=%s lanes=%d boards=%d frames=%ld\n", empty ? "empty" : "lanes", lanes, boards,
                frames);
    std::printf("us_per_frame=%.3f startup_to_first_frame_ms=%.3f peak_rss_kb=%ld\n",
                totalUs / static_cast<double>(frames - 1), startupMs, PeakResidentKb());
    std::printf("steady_allocations=%zu over %ld frames; entries=%ld exits=%ld laps=%ld\n",
                steadyAllocations, frames - warmup, counters.entries, counters.exits,
                counters.laps);
    return 0;
}
