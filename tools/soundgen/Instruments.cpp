/*
 * Renders notes and drums by adding samples to a track, so overlapping sounds sum. Each renderer
 * walks its frames with t in seconds from the note's start and multiplies a source by envelopes;
 * pitch comes from a phase counted in cycles. The snare, hat and clap draw one noise value per
 * frame from the caller's Random, so changing a length or the order of calls changes the noise of
 * whatever is rendered later from the same generator.
 */
#include "Instruments.h"

#include <algorithm>

namespace SoundGen {
namespace {

std::int64_t Frames(double seconds) {
    return std::int64_t(seconds * SampleRate + 0.5);
}

// Attack ramp and release ramp around a body shape, so both ends are at zero.
double Envelope(double t, double length, const Timbre& timbre) {
    double level;
    // An attack of 0 never enters this branch, so it is never divided by; a decay of 0 is passed
    // over in the same way below.
    if (t < timbre.attack) {
        level = t / timbre.attack;
    } else {
        const double d = t - timbre.attack;
        // Halfway through a decay to a sustain of 0.7 the level is 1 - 0.3 * 0.5 = 0.85.
        level = d < timbre.decay ? 1.0 - (1.0 - timbre.sustain) * d / timbre.decay : timbre.sustain;
    }
    if (timbre.pluck > 0.0) level *= Exp(-t / timbre.pluck);
    // Scales whatever level the body has at that time, so a note that ends during its attack or
    // decay fades without a step.
    if (t > length) level *= std::max(0.0, 1.0 - (t - length) / timbre.release);
    return level;
}

}  // namespace

void RenderTone(Track& track, std::int64_t at, double seconds, double midi, double velocity,
                const Timbre& timbre) {
    const double hz = NoteHz(midi);
    const std::int64_t frames = Frames(seconds + timbre.release);
    double phase = 0.0;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / SampleRate;
        // Vibrato sets in after the attack, as a singer's would.
        const double depth = timbre.vibratoDepth * std::min(1.0, t / 0.25);
        const double bend = depth > 0.0 ? Pow2(depth * Sine(timbre.vibratoHz * t) / 12.0) : 1.0;
        // Summing the phase keeps the waveform continuous while bend changes; computing it as
        // frequency times t would make it jump.
        phase += hz * bend / SampleRate;
        // Dropping a whole cycle does not disturb the harmonics, as each runs at a whole multiple
        // of the phase.
        if (phase >= 1.0) phase -= 1.0;
        double value = 0.0;
        // The limit is 19845 Hz, tested against the unbent pitch: a 5000 Hz note keeps its third
        // harmonic and loses its fourth, at 20000 Hz.
        for (std::size_t h = 0; h < timbre.harmonics.size(); ++h) {
            // Harmonics above the Nyquist frequency would fold back as noise.
            if (timbre.harmonics[h] == 0.0 || hz * double(h + 1) > SampleRate * 0.45) continue;
            value += timbre.harmonics[h] * Sine(phase * double(h + 1));
        }
        track.Add(at + i, velocity * Envelope(t, seconds, timbre) * value);
    }
}

void RenderKick(Track& track, std::int64_t at, double velocity) {
    const std::int64_t frames = Frames(0.32);
    double phase = 0.0;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / SampleRate;
        // Starts at 158 Hz and settles toward 48 Hz.
        const double hz = 48.0 + 110.0 * Exp(-t / 0.035);  // the falling "thump"
        phase += hz / SampleRate;
        const double attack = std::min(1.0, t / 0.001);
        // The decay alone still stands at about 7% after 0.32 s, so the last 20 ms are drawn down
        // to zero.
        const double tail = std::min(1.0, (0.32 - t) / 0.02);
        track.Add(at + i, velocity * attack * tail * Exp(-t / 0.12) * Sine(phase));
    }
}

void RenderSnare(Track& track, std::int64_t at, double velocity, Random& random) {
    const std::int64_t frames = Frames(0.22);
    double phase = 0.0, previous = 0.0;
    BandPass body(3500.0, 0.6);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / SampleRate;
        phase += 185.0 / SampleRate;
        const double noise = random.Noise();
        // The difference of neighbouring noise samples weakens the low frequencies before the
        // filter sees them.
        const double bright = body.Process(noise - previous);
        previous = noise;
        const double attack = std::min(1.0, t / 0.001);
        const double tail = std::min(1.0, (0.22 - t) / 0.02);
        const double value = 0.55 * Exp(-t / 0.04) * Sine(phase) + 0.9 * Exp(-t / 0.07) * bright;
        track.Add(at + i, velocity * attack * tail * value);
    }
}

void RenderHat(Track& track, std::int64_t at, double velocity, Random& random) {
    const std::int64_t frames = Frames(0.07);
    double previous = 0.0;
    BandPass sheen(9000.0, 0.8);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / SampleRate;
        const double noise = random.Noise();
        const double value = sheen.Process(noise - previous);
        // Must follow the filter call, which needs the noise value of the frame before.
        previous = noise;
        const double attack = std::min(1.0, t / 0.0005);
        const double tail = std::min(1.0, (0.07 - t) / 0.01);
        track.Add(at + i, velocity * attack * tail * Exp(-t / 0.018) * value);
    }
}

void RenderClap(Track& track, std::int64_t at, double velocity, Random& random) {
    // Three quick bursts, as several hands never meet at once.
    BandPass tone(1300.0, 1.2);
    const std::int64_t frames = Frames(0.12);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / SampleRate;
        // Bursts overlap, so the sum can pass 1: at 0.023 s it is 1 + 0.37 + 0.15, about 1.51.
        double burst = 0.0;
        for (double start : {0.0, 0.011, 0.023})
            if (t >= start) burst += Exp(-(t - start) / 0.012);
        const double tail = std::min(1.0, (0.12 - t) / 0.02);
        const double attack = std::min(1.0, t / 0.0005);
        track.Add(at + i, velocity * attack * tail * burst * tone.Process(random.Noise()));
    }
}

}  // namespace SoundGen
