// One physics step: moving capsules with bodies among static trigger boxes laid out in
// lanes as in the race (boards every few units along z). The first arguments hold the 5
// runners while the boxes grow; the last ones grow both, to show how the cost scales.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

using namespace Engine;

namespace {

void BM_PhysicsStep(benchmark::State& state) {
    const int capsules = static_cast<int>(state.range(0));
    const int boxes = static_cast<int>(state.range(1));
    const int lanes = std::max(5, capsules);
    World world;
    PhysicsSystem physics;

    for (int i = 0; i < boxes; ++i) {
        SceneObject& o = world.CreateObject("Board");
        const int lane = i % lanes;
        const int row = i / lanes;
        o.GetTransform().SetPosition({lane * 4.0f, 0.0f, 40.0f + row * 4.0f});
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.size = {3, 2, 1};
        box.isTrigger = true;
    }
    std::vector<Transform*> runners;
    for (int i = 0; i < capsules; ++i) {
        SceneObject& o = world.CreateObject("Runner");
        o.GetTransform().SetPosition({(i % lanes) * 4.0f, 0.0f, 0.0f});
        o.AddComponent<CapsuleCollider>();
        o.AddComponent<PhysicsBody>();
        runners.push_back(&o.GetTransform());
    }
    physics.Step();

    // Runners sweep the whole field and start over, so entries and exits keep coming.
    const float end = 40.0f + (boxes / lanes + 1) * 4.0f;
    float z = 0.0f;
    for (auto _ : state) {
        z = z + 0.3f > end ? 0.0f : z + 0.3f;
        for (Transform* t : runners) t->SetPosition({t->LocalPosition().x, 0.0f, z});
        physics.Step();
    }
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
}
BENCHMARK(BM_PhysicsStep)
    ->Args({5, 40})
    ->Args({5, 500})
    ->Args({5, 4000})
    ->Args({62, 500})
    ->Args({500, 4000})
    ->Unit(benchmark::kMicrosecond);

// The same step when nothing moved: what static content costs by itself.
void BM_PhysicsStepAtRest(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    World world;
    PhysicsSystem physics;
    for (int i = 0; i < boxes; ++i) {
        SceneObject& o = world.CreateObject("Board");
        o.GetTransform().SetPosition({(i % 5) * 4.0f, 0.0f, 40.0f + (i / 5) * 4.0f});
        o.AddComponent<BoxCollider>().isTrigger = true;
    }
    physics.Step();
    for (auto _ : state) physics.Step();
}
BENCHMARK(BM_PhysicsStepAtRest)->Arg(40)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
