// Helpers of the audio tests: clips made in code, measures of rendered sound, a fixture
// with an audio system on a chosen output.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace AudioTest {

// A sine of `hz` at `amplitude`, `seconds` long, mono.
inline Engine::AudioClipRef Tone(double hz, double seconds, double amplitude = 0.5,
                                 int rate = 44100, std::string name = "tone") {
    std::vector<std::int16_t> samples(std::size_t(seconds * rate + 0.5));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::lround(
            32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate)));
    return std::make_shared<const Engine::AudioClip>(std::move(name), rate, 1, std::move(samples));
}

// A silent clip of exactly `frames` frames at `rate`.
inline Engine::AudioClipRef Silence(std::size_t frames, int rate, std::string name = "quiet") {
    return std::make_shared<const Engine::AudioClip>(std::move(name), rate, 1,
                                                     std::vector<std::int16_t>(frames));
}

inline double Rms(std::span<const float> s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

inline double Peak(std::span<const float> s) {
    double peak = 0.0;
    for (float v : s) peak = std::max(peak, double(std::abs(v)));
    return peak;
}

// Frequency from the rising zero crossings, interpolated between samples; 0 without two.
inline double Frequency(std::span<const float> s, int rate) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            const double at = double(i - 1) + s[i - 1] / double(s[i - 1] - s[i]);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

// A world and frame loop with an audio system on the given output and, optionally, an
// enabled listener.
class AudioFixture : public TestSupport::WorldFixture {
protected:
    explicit AudioFixture(std::unique_ptr<Engine::AudioOutput> output)
        : system(std::make_unique<Engine::AudioSystem>(std::move(output))) {
        loop.AddSystem(*system);
    }
    ~AudioFixture() override {
        if (system) loop.RemoveSystem(*system);
    }

    // A source on a new object, with its clip set and nothing playing.
    Engine::AudioSource& Source(Engine::AudioClipRef clip, std::string name = "speaker") {
        auto& source = Make(std::move(name)).AddComponent<Engine::AudioSource>();
        source.clip = std::move(clip);
        return source;
    }
    Engine::AudioListener& Listener() { return Make("ears").AddComponent<Engine::AudioListener>(); }
    // Frames until the source stops playing, at most `limit` (then limit + 1).
    int FramesUntilSilent(const Engine::AudioSource& source, int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (!source.IsPlaying()) return n;
        }
        return limit + 1;
    }

    std::unique_ptr<Engine::AudioSystem> system;
};

}  // namespace AudioTest
