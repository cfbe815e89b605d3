// Loading and tearing down scenes as large as the loader allows: many roots (teardown once
// searched the whole root list for each root it removed), deep nesting, and many references
// by path. The cost per object should stay flat as the count grows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/SceneLoader.h"

using namespace Engine;

namespace {

std::string Roots(long count) {
    std::string json = R"({"objects": [)";
    for (long i = 0; i < count; ++i)
        json += (i ? R"(,{"name": "R)" : R"({"name": "R)") + std::to_string(i) + "\"}";
    return json + "]}";
}

// Stage, activate and destroy a scene of N root objects.
void BM_LoadAndTearDownRoots(benchmark::State& state) {
    const std::string json = Roots(state.range(0));
    for (auto _ : state) {
        World world;
        world.ActivateScene(SceneLoader::StageText(world, json, "roots.json"));
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_LoadAndTearDownRoots)
    ->Arg(5'000)
    ->Arg(20'000)
    ->Arg(static_cast<long>(Limits::SceneObjects))
    ->Unit(benchmark::kMillisecond);

// A file nested 50,000 deep is refused at the nesting limit: the cost is the JSON parse.
void BM_RefuseDeepNesting(benchmark::State& state) {
    const long depth = state.range(0);
    std::string json = R"({"objects": [)";
    for (long i = 1; i < depth; ++i) json += R"({"name": "N", "children": [)";
    json += R"({"name": "N"})";
    for (long i = 1; i < depth; ++i) json += "]}";
    json += "]}";
    for (auto _ : state) {
        World world;
        try {
            SceneLoader::StageText(world, json, "deep.json");
        } catch (const SceneLoadError&) {
        }
    }
}
BENCHMARK(BM_RefuseDeepNesting)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
