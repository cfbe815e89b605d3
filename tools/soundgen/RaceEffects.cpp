#include "RaceEffects.h"

#include <algorithm>

#include "Dsp.h"
#include "Instruments.h"

namespace SoundGen {
namespace {

std::size_t Frames(double seconds) {
    return std::size_t(seconds * SampleRate + 0.5);
}

std::vector<double> Finish(Track& track, double fadeOut) {
    FadeEnds(track.Samples(), 0, Frames(fadeOut));
    return std::move(track.Samples());
}

// Odd harmonics only: the hollow, square-wave beep of a start light.
const Timbre Square{{1.0, 0.0, 0.33, 0.0, 0.2, 0.0}, 0.003, 0.05, 0.8, 0.03};
// Rich harmonics with a slow attack: close enough to brass for a fanfare.
const Timbre Brass{{1.0, 0.7, 0.5, 0.35, 0.22, 0.12}, 0.025, 0.12, 0.75, 0.08, 0.12, 5.5};

}  // namespace

std::vector<double> CountBeep() {
    Track track(Frames(0.25), false);
    RenderTone(track, 0, 0.16, 81, 0.8, Square);  // A5
    return Finish(track, 0.04);
}

std::vector<double> CountGo() {
    Track track(Frames(0.6), false);
    // A6 over A5: the same beep an octave up, held, so it cannot be taken for a fourth count.
    RenderTone(track, 0, 0.45, 93, 0.75, Square);
    RenderTone(track, 0, 0.45, 81, 0.45, Square);
    return Finish(track, 0.1);
}

std::vector<double> ResultFanfare() {
    Track track(Frames(1.1), false);
    // G4 C5 E5, then a held G5 over C5: a call and its answer.
    const double notes[][3] = {{67, 0.0, 0.1}, {72, 0.12, 0.1}, {76, 0.24, 0.1}, {79, 0.38, 0.55}};
    for (const auto& n : notes)
        RenderTone(track, std::int64_t(Frames(n[1])), n[2], n[0], 0.7, Brass);
    RenderTone(track, std::int64_t(Frames(0.38)), 0.55, 72, 0.45, Brass);
    RenderTone(track, std::int64_t(Frames(0.38)), 0.55, 76, 0.35, Brass);
    return Finish(track, 0.15);
}

std::vector<double> RowPop() {
    Track track(Frames(0.18), false);
    // A plucked tone sliding down in pitch: a hollow wooden knock.
    for (std::size_t i = 0; i < track.Size(); ++i) {
        const double t = double(i) / SampleRate;
        // The phase of a pitch falling from 1280 Hz to 380 Hz.
        const double phase = 380.0 * t + 900.0 * (1.0 - Exp(-t * 9.0)) / 9.0;
        track.Add(std::int64_t(i), Exp(-t * 32.0) * std::min(1.0, t / 0.002) * Sine(phase));
    }
    return Finish(track, 0.03);
}

std::vector<double> ButtonClick() {
    Track track(Frames(0.1), false);
    Random random(0xC11Cull);
    BandPass band(2200.0, 2.0);
    for (std::size_t i = 0; i < track.Size(); ++i) {
        const double t = double(i) / SampleRate;
        const double body = Exp(-t * 60.0) * Sine(180.0 * t);
        const double snap = Exp(-t * 240.0) * band.Process(random.Noise());
        track.Add(std::int64_t(i), std::min(1.0, t / 0.001) * (0.7 * body + 0.8 * snap));
    }
    return Finish(track, 0.02);
}

std::vector<double> CoinChime() {
    Track track(Frames(0.35), false);
    // B6 then E7, the bright two-note ring of a coin.
    static constexpr double partials[][2] = {{1.0, 1.0}, {2.76, 0.35}, {5.4, 0.12}};
    const double notes[][2] = {{95, 0.0}, {100, 0.06}};
    for (const auto& n : notes) {
        const double hz = NoteHz(n[0]);
        const std::size_t begin = Frames(n[1]);
        for (std::size_t i = begin; i < track.Size(); ++i) {
            const double t = double(i - begin) / SampleRate;
            double value = 0.0;
            for (const auto& p : partials) value += p[1] * Sine(hz * p[0] * t);
            track.Add(std::int64_t(i), 0.6 * std::min(1.0, t / 0.001) * Exp(-t * 11.0) * value);
        }
    }
    return Finish(track, 0.06);
}

}  // namespace SoundGen
