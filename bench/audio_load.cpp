// Time to load all the game's clips at start: reading and decoding the WAV files, and
// handing them to OpenAL (loopback here; the device upload is the same call).
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/backends/openal/OpenAlAudio.h"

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

BENCHMARK(BM_LoadAllClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllClipsIntoOpenAl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
