#include "Effects.h"

#include <algorithm>

#include "Dsp.h"
#include "Instruments.h"

namespace SoundGen {
namespace {

std::size_t Frames(double seconds) {
    return std::size_t(seconds * SampleRate + 0.5);
}

// One struck bell: slightly stretched partials that die faster the higher they are.
void Bell(Track& track, double start, double hz, double level) {
    static constexpr double partials[][2] = {
        {1.0, 1.0}, {2.0, 0.5}, {3.01, 0.28}, {4.2, 0.16}, {5.43, 0.08}};
    const std::size_t begin = Frames(start);
    for (std::size_t i = begin; i < track.Size(); ++i) {
        const double t = double(i - begin) / SampleRate;
        const double attack = std::min(1.0, t / 0.002);
        double value = 0.0;
        for (const auto& p : partials) {
            if (hz * p[0] > SampleRate * 0.45) continue;
            value += p[1] * Exp(-t * (2.5 + 2.0 * p[0])) * Sine(hz * p[0] * t);
        }
        track.Add(std::int64_t(i), level * attack * value);
    }
}

struct Vowel {
    double f1, f2, f3;
};

// A crowd of voices on one vowel. `contour` gives each voice's pitch change in semitones
// over its length (positive: rising, as in a cheer).
void Crowd(Track& track, Random& random, int voices, Vowel from, Vowel to, double spread,
           double minLength, double maxLength, double contour) {
    for (int v = 0; v < voices; ++v) {
        const bool high = random.Uniform() < 0.5;
        const double baseHz = high ? random.Range(230.0, 420.0) : random.Range(110.0, 200.0);
        const double start = random.Range(0.0, spread);
        const double length = random.Range(minLength, maxLength);
        const double rise = contour * random.Range(0.6, 1.4);
        const double wobbleHz = random.Range(4.0, 7.0);
        const double wobblePhase = random.Uniform();
        const double mixVowel = random.Uniform();
        const Vowel vowel{from.f1 + (to.f1 - from.f1) * mixVowel,
                          from.f2 + (to.f2 - from.f2) * mixVowel,
                          from.f3 + (to.f3 - from.f3) * mixVowel};
        BandPass f1(vowel.f1, 6.0), f2(vowel.f2, 8.0), f3(vowel.f3, 10.0);
        const double level = random.Range(0.5, 1.0);
        double phase = random.Uniform();
        const std::size_t begin = Frames(start), frames = Frames(length);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = double(i) / SampleRate;
            const double x = t / length;
            // Up quickly, then settle: the shape of a shout.
            const double shape = x < 0.3 ? x / 0.3 : 1.0 - 0.3 * (x - 0.3) / 0.7;
            const double semis = rise * shape + 0.25 * Sine(wobbleHz * t + wobblePhase);
            const double source = Saw(phase, baseHz * Pow2(semis / 12.0));
            const double attack = std::min(1.0, t / 0.06);
            const double release = std::min(1.0, (length - t) / 0.25);
            const double formants =
                f1.Process(source) + 0.7 * f2.Process(source) + 0.3 * f3.Process(source);
            track.Add(std::int64_t(begin + i), level * attack * release * formants);
        }
    }
}

// The hiss of many breaths under the voices.
void Breath(Track& track, Random& random, double hz, double level, double attack,
            double decayFrom) {
    BandPass band(hz, 0.8);
    for (std::size_t i = 0; i < track.Size(); ++i) {
        const double t = double(i) / SampleRate;
        const double shape =
            t < attack ? t / attack : (t < decayFrom ? 1.0 : Exp(-(t - decayFrom) / 0.25));
        track.Add(std::int64_t(i), level * shape * band.Process(random.Noise()));
    }
}

}  // namespace

std::vector<double> Excellent() {
    Track track(Frames(0.9), false);
    // C6 E6 G6 C7 and a sparkle on E7: up the major chord.
    const double notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        Bell(track, 0.065 * i, NoteHz(notes[i]), i == 4 ? 0.45 : 0.6 + 0.1 * i);
    FadeEnds(track.Samples(), 0, Frames(0.12));
    return std::move(track.Samples());
}

std::vector<double> Cheer() {
    Track track(Frames(1.7), false);
    Random random(0xC4EE5ull);
    // "Yeah!" and "woo!": open vowels turning into rounded ones.
    Crowd(track, random, 28, {750, 1750, 2600}, {380, 900, 2300}, 0.2, 1.0, 1.45, 3.5);
    Breath(track, random, 1800.0, 0.12, 0.12, 1.0);
    Track claps(track.Size(), false);
    for (int i = 0; i < 36; ++i) {
        // One draw per statement: the order of arguments is up to the compiler.
        const double at = random.Range(0.15, 1.2);
        const double velocity = random.Range(0.3, 0.8);
        RenderClap(claps, std::int64_t(Frames(at)), velocity, random);
    }
    track.Mix(claps, 0.6);
    FadeEnds(track.Samples(), Frames(0.01), Frames(0.3));
    return std::move(track.Samples());
}

std::vector<double> Awww() {
    Track track(Frames(1.4), false);
    Random random(0xA000ull);
    // "Aww": a falling, rounded vowel.
    Crowd(track, random, 22, {700, 1100, 2450}, {600, 950, 2400}, 0.12, 1.0, 1.25, -6.0);
    Breath(track, random, 900.0, 0.05, 0.2, 0.9);
    FadeEnds(track.Samples(), Frames(0.02), Frames(0.3));
    return std::move(track.Samples());
}

}  // namespace SoundGen
