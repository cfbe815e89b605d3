// Time to load all the game's clips at start: reading and decoding the WAV files, and
// handing them to OpenAL (loopback here; the device upload is the same call); and a held
// clip's first use, with its heap allocations.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/backends/openal/OpenAlAudio.h"
#include "support/CountAllocations.h"

namespace {

const std::filesystem::path Sounds = std::filesystem::path(TR_CONTENT_DIR) / "sounds";

void BM_LoadAllClips(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        Engine::AudioClipLibrary library(Sounds);
        if (library.LoadAll() < 6) state.SkipWithError("the game's sounds are not built");
        bytes = 0;
        for (const char* name :
             {"Quorvane_BGM", "excellent", "cheer", "awww", "Crazy_Fire", "GizaGiza"})
            bytes += library.Find(name)->Samples().size_bytes();
        benchmark::DoNotOptimize(library);
    }
    state.counters["sample_bytes"] = double(bytes);
}

void BM_LoadAllClipsIntoOpenAl(benchmark::State& state) {
    auto out = Engine::CreateLoopbackOutput(44100);
    for (auto _ : state) {
        Engine::AudioClipLibrary library(Sounds);
        library.LoadAll();
        std::vector<Engine::AudioOutput::VoiceId> voices;
        for (const char* name :
             {"Quorvane_BGM", "excellent", "cheer", "awww", "Crazy_Fire", "GizaGiza"}) {
            voices.push_back(out->CreateVoice());
            out->SetClip(voices.back(), library.Get(name));
        }
        for (auto v : voices) out->DestroyVoice(v);
    }
}

// A held clip's first use, as a sound's first play mid-race meets it: the clip was named by
// the scene (Reference) and reads its file now. Reports the heap allocations of that read
// (the goal is none) and the bytes of samples read.
void BM_FirstUseOfHeldClips(benchmark::State& state) {
    const char* const names[] = {"excellent",  "cheer",        "awww", "count_beep",    "count_go",
                                 "result_row", "button_click", "coin", "result_fanfare"};
    std::size_t allocations = 0, uses = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::AudioClipLibrary library(Sounds);
        std::vector<Engine::AudioClipRef> clips;
        for (const char* name : names) clips.push_back(library.Reference(name));
        state.ResumeTiming();
        const std::size_t before = BenchSupport::AllocationCount();
        bytes = 0;
        for (const auto& clip : clips) bytes += clip->Samples().size_bytes();
        allocations += BenchSupport::AllocationCount() - before;
        uses += clips.size();
        state.PauseTiming();
        clips.clear();
        state.ResumeTiming();
    }
    state.counters["allocs/first_use"] = double(allocations) / double(uses);
    state.counters["sample_bytes"] = double(bytes);
}

// Once first, as in a fresh process: a loop of first uses finds the memory of the last one's
// freed clips warm (and the heap reuses it), which a race's first play does not.
BENCHMARK(BM_FirstUseOfHeldClips)
    ->Name("BM_FirstUseOfHeldClips/once")
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseOfHeldClips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllClipsIntoOpenAl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
