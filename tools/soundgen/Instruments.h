// The generator's instruments: each renders one note into a track at a frame offset, with an
// envelope that starts and ends at zero so no note clicks.
#pragma once

#include <array>
#include <cstdint>

#include "Dsp.h"

namespace SoundGen {

// An additive tone: harmonic amplitudes and an attack-decay-sustain-release envelope.
struct Timbre {
    std::array<double, 6> harmonics{1.0};
    double attack = 0.005;  // seconds
    double decay = 0.15;    // seconds to fall from 1 to sustain
    double sustain = 0.7;
    double release = 0.05;      // seconds after the note's end
    double vibratoDepth = 0.0;  // semitones
    double vibratoHz = 5.5;
    double pluck = 0.0;  // > 0: the level also falls by e^(-t / pluck) (seconds)
};

// A pitched note of `seconds` (plus the release), starting at frame `at`.
void RenderTone(Track& track, std::int64_t at, double seconds, double midi, double velocity,
                const Timbre& timbre);

// Drums; `random` supplies their noise.
void RenderKick(Track& track, std::int64_t at, double velocity);
void RenderSnare(Track& track, std::int64_t at, double velocity, Random& random);
void RenderHat(Track& track, std::int64_t at, double velocity, Random& random);
void RenderClap(Track& track, std::int64_t at, double velocity, Random& random);

}  // namespace SoundGen
