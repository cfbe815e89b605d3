/*
 * Synthesises the puzzle's touch sounds as mono sample vectors. Each public function makes a
 * non-wrapping track whose length sets the clip's duration, adds its layers, fades the tail and
 * moves the samples out. Glide and Knock both fill the track from frame 0, so calling them in turn
 * on one track stacks the sounds. Noise comes from a generator seeded inside the call, so repeated
 * calls give identical samples.
 */
#include "PuzzleEffects.h"

#include <algorithm>

#include "Dsp.h"
#include "Instruments.h"

namespace SoundGen {
namespace {

std::size_t Frames(double seconds) {
    return std::size_t(seconds * SampleRate + 0.5);
}

// A sine gliding from one pitch to another (exponentially in time), dying away.
void Glide(Track& track, double fromHz, double toHz, double glideSeconds, double decay,
           double level) {
    double phase = 0.0;
    for (std::size_t i = 0; i < track.Size(); ++i) {
        const double t = double(i) / SampleRate;
        const double u = std::min(1.0, t / glideSeconds);
        // Dividing by 1 - e^-4 makes the glide land exactly on toHz at u = 1. From 520 to 900 Hz,
        // half the glide time already gives about 855 Hz.
        const double hz = fromHz + (toHz - fromHz) * (1.0 - Exp(-4.0 * u)) / (1.0 - Exp(-4.0));
        // Summed per sample because the pitch moves; hz * t would bend the pitch wrongly.
        phase += hz / SampleRate;
        const double attack = std::min(1.0, t / 0.003);
        track.Add(std::int64_t(i), level * attack * Exp(-t / decay) * Sine(phase));
    }
}

// A struck wooden body: a few inharmonic modes that ring briefly, and a tap of noise.
void Knock(Track& track, double hz, double level, Random& random) {
    // Each row is frequency ratio, amplitude and decay time in seconds: at 190 Hz the second mode
    // rings at 440.8 Hz.
    static constexpr double modes[][3] = {{1.0, 1.0, 0.06}, {2.32, 0.45, 0.035}, {4.1, 0.2, 0.02}};
    BandPass tap(hz * 6.0, 1.5);
    for (std::size_t i = 0; i < track.Size(); ++i) {
        const double t = double(i) / SampleRate;
        const double attack = std::min(1.0, t / 0.0015);
        double value = 0.0;
        for (const auto& m : modes) value += m[1] * Exp(-t / m[2]) * Sine(hz * m[0] * t);
        value += 0.5 * Exp(-t / 0.006) * tap.Process(random.Noise());
        track.Add(std::int64_t(i), level * attack * value);
    }
}

}  // namespace

std::vector<double> PieceLift() {
    Track track(Frames(0.16), false);
    Glide(track, 520.0, 900.0, 0.07, 0.05, 1.0);
    // No fade-in is needed, as Glide's attack starts at zero.
    FadeEnds(track.Samples(), 0, Frames(0.03));
    return std::move(track.Samples());
}

std::vector<double> PieceDrop() {
    Track track(Frames(0.22), false);
    Random random(0xD209ull);
    Knock(track, 190.0, 1.0, random);
    FadeEnds(track.Samples(), 0, Frames(0.04));
    return std::move(track.Samples());
}

std::vector<double> PiecePutBack() {
    Track track(Frames(0.15), false);
    Glide(track, 760.0, 430.0, 0.08, 0.045, 0.8);
    FadeEnds(track.Samples(), 0, Frames(0.03));
    return std::move(track.Samples());
}

std::vector<double> PiecePushDown() {
    Track track(Frames(0.18), false);
    Random random(0x9054ull);
    Knock(track, 120.0, 0.9, random);
    Glide(track, 200.0, 90.0, 0.1, 0.05, 0.6);
    FadeEnds(track.Samples(), 0, Frames(0.04));
    return std::move(track.Samples());
}

std::vector<double> NotYet() {
    Track track(Frames(0.5), false);
    // Two soft, round notes going down a minor third: "uh-uh".
    Timbre hum;
    hum.harmonics = {1.0, 0.35, 0.12, 0.05, 0.0, 0.0};
    hum.attack = 0.02;
    hum.decay = 0.08;
    hum.sustain = 0.6;
    hum.release = 0.08;
    RenderTone(track, 0, 0.12, 67, 0.8, hum);
    // Starts 10 ms before the first note's release ends (0.12 + 0.08 s) and is over by 0.45 s,
    // where the fade begins.
    RenderTone(track, std::int64_t(Frames(0.19)), 0.18, 64, 0.8, hum);
    FadeEnds(track.Samples(), 0, Frames(0.05));
    return std::move(track.Samples());
}

std::vector<double> SlotTick() {
    Track track(Frames(0.04), false);
    for (std::size_t i = 0; i < track.Size(); ++i) {
        const double t = double(i) / SampleRate;
        // The sine starts at zero, so no attack ramp is needed.
        track.Add(std::int64_t(i), Exp(-t / 0.006) * Sine(2400.0 * t));
    }
    FadeEnds(track.Samples(), 0, Frames(0.01));
    return std::move(track.Samples());
}

std::vector<double> BoardIn() {
    Track track(Frames(0.45), false);
    Random random(0xB0A2Dull);
    // Air rushing past a board: noise whose colour brightens as it swells, then darkens.
    BandPass low(600.0, 1.2), high(1700.0, 1.5);
    for (std::size_t i = 0; i < track.Size(); ++i) {
        const double t = double(i) / SampleRate;
        const double x = t / 0.45;
        // Peaks at 1 where x = 0.35, about 0.16 s in.
        const double shape = x < 0.35 ? x / 0.35 : (1.0 - x) / 0.65;
        const double noise = random.Noise();
        // Both filters run on every sample to keep their state continuous while the mix shifts.
        const double air = (1.0 - shape) * low.Process(noise) + shape * high.Process(noise);
        track.Add(std::int64_t(i), shape * shape * air);
    }
    FadeEnds(track.Samples(), Frames(0.01), Frames(0.05));
    return std::move(track.Samples());
}

}  // namespace SoundGen
