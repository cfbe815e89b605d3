// Cost per frame of ten playing sources: the engine's side alone (null output) and with
// OpenAL mixing the frame's sound (loopback; a device would mix the same on its own thread).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/backends/openal/OpenAlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"

namespace {

// Builds two seconds of mono 16-bit sine, 88,200 samples. A whole-number pitch completes whole
// cycles in that time (220 Hz makes 440), so the looped clip joins up without a jump.
Engine::AudioClipRef Tone(double hz) {
    constexpr int rate = 44100;
    std::vector<std::int16_t> samples(rate * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            std::int16_t(8000.0 * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    return std::make_shared<const Engine::AudioClip>("tone", rate, 1, std::move(samples));
}

// Shared body of the ten-source benchmarks. It takes ownership of the output and passes it on to
// the audio system; changeFields adds a volume write to every source before each frame.
void TenSources(benchmark::State& state, std::unique_ptr<Engine::AudioOutput> output,
                bool changeFields) {
    // Logging is off for the whole process until the last line turns it back on, so an early
    // return in between would leave it off for later benchmarks.
    Engine::Log::SetEnabled(false);
    Engine::World world;
    Engine::FrameLoop loop(world);
    Engine::AudioSystem audio(std::move(output));
    loop.AddSystem(audio);
    world.CreateObject("ears").AddComponent<Engine::AudioListener>();
    std::vector<Engine::AudioSource*> sources;
    for (int i = 0; i < 10; ++i) {
        auto& source = world.CreateObject("speaker").AddComponent<Engine::AudioSource>();
        source.clip = Tone(220.0 * (1 + i));
        // A clip lasts 120 frames at this step and the library picks the number of iterations, so
        // without looping the sources would run out mid-measurement.
        source.loop = true;
        source.Play();
        sources.push_back(&source);
    }
    const float step = 1.0f / 60.0f;
    int frame = 0;
    for (auto _ : state) {
        if (changeFields)
            for (auto* s : sources) s->volume = 0.5f + 0.25f * float(frame % 2);
        // Volume alternates between 0.5 and 0.75, so with changeFields each frame sees a value
        // different from the last.
        loop.RunFrame(step);
        ++frame;
    }
    // Checked after timing: a stopped source would have made the frames look too cheap, so the
    // result is marked as an error.
    for (auto* s : sources)
        if (!s->IsPlaying()) state.SkipWithError("a source stopped");
    // The audio system is declared after the loop and so is destroyed first; removing it keeps the
    // loop from holding a dead system.
    loop.RemoveSystem(audio);
    Engine::Log::SetEnabled(true);
}

void BM_TenSourcesNull(benchmark::State& state) {
    TenSources(state, Engine::CreateNullAudioOutput(), false);
}
void BM_TenSourcesNullChangingVolume(benchmark::State& state) {
    TenSources(state, Engine::CreateNullAudioOutput(), true);
}
void BM_TenSourcesLoopbackMixing(benchmark::State& state) {
    auto out = Engine::CreateLoopbackOutput(44100);
    // Must come before the move below, which leaves this pointer empty.
    out->SetCapture(false);
    TenSources(state, std::move(out), false);
}
void BM_EmptyFrame(benchmark::State& state) {
    // The frame loop alone, to subtract.
    Engine::World world;
    Engine::FrameLoop loop(world);
    for (auto _ : state) loop.RunFrame(1.0f / 60.0f);
}

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_TenSourcesNull);
BENCHMARK(BM_TenSourcesNullChangingVolume);
BENCHMARK(BM_TenSourcesLoopbackMixing);

}  // namespace

BENCHMARK_MAIN();
