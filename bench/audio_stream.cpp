// What the frame that refills the music's buffer pays: one buffer of the game's music
// (8,192 frames, as AlStream queues), looping, read from the stream decoded on the frame's
// thread, and from the same stream decoded ahead on a thread of its own. Between refills the
// clock stops for as long as the buffer would play, so the decoder ahead has caught up, as in
// the game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStreamAhead.h"
#include "engine/backends/openal/AlStream.h"

namespace {

void Refills(benchmark::State& state, bool ahead) {
    const auto clip = Engine::AudioClip::FromFile(
        "music", std::filesystem::path(TR_CONTENT_DIR) / "sounds" / "Quorvane_BGM.ogg");
    const int channels = clip->Channels();
    std::unique_ptr<Engine::AudioStream> stream = clip->OpenStream();
    if (ahead)
        stream =
            Engine::DecodeAhead(std::move(stream), channels,
                                Engine::AlStream::BufferCount * Engine::AlStream::BufferFrames);
    std::vector<std::int16_t> buffer(Engine::AlStream::BufferFrames * std::size_t(channels));
    const auto playTime = std::chrono::microseconds(
        1000000LL * static_cast<long long>(Engine::AlStream::BufferFrames) / clip->SampleRate());
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(playTime / 8);  // the decoder's head start (it needs less)
        state.ResumeTiming();
        const Engine::StreamFill fill = Engine::FillFromStream(*stream, buffer, channels, true);
        benchmark::DoNotOptimize(fill);
    }
}

void BM_MusicRefillDecodedOnTheFrame(benchmark::State& state) {
    Refills(state, false);
}
void BM_MusicRefillDecodedAhead(benchmark::State& state) {
    Refills(state, true);
}

}  // namespace

BENCHMARK(BM_MusicRefillDecodedOnTheFrame)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_MusicRefillDecodedAhead)->Unit(benchmark::kMicrosecond)->Iterations(100);

BENCHMARK_MAIN();
