// Deterministic building blocks of the sound generator: math that uses only IEEE addition,
// multiplication and division (no libm), so every build on every machine writes the same
// bytes; a fixed-seed PRNG; filters and a circular buffer for loops that join seamlessly.
#pragma once

#include <cstdint>
#include <vector>

namespace SoundGen {

constexpr int SampleRate = 44100;

// --- math -------------------------------------------------------------------------------
// sin(2 pi cycles) and cos(2 pi cycles), for any number of cycles.
double Sine(double cycles);
double Cosine(double cycles);
// e^x, for |x| < 700.
double Exp(double x);
// 2^x.
double Pow2(double x);
// Frequency in Hz of a MIDI note number (69 is A4, 440 Hz), equal temperament.
double NoteHz(double note);

// --- noise ------------------------------------------------------------------------------
// xorshift64*: the same sequence for the same seed everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next();
    double Uniform();  // 0 .. 1
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    double Noise() { return 2.0 * Uniform() - 1.0; }  // -1 .. 1

private:
    std::uint64_t _state;
};

// --- oscillators ------------------------------------------------------------------------
// A sawtooth with band-limited steps (polyBLEP), -1 .. 1; `phase` advances by hz / rate.
double Saw(double& phase, double hz);

// --- filters ----------------------------------------------------------------------------
// Second-order band-pass, 0 dB at the centre.
class BandPass {
public:
    BandPass(double hz, double q);
    double Process(double x);

private:
    double _b0, _b2, _a1, _a2;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// One-pole low-pass; `hz` is the corner.
class LowPass {
public:
    explicit LowPass(double hz);
    double Process(double x) { return _y += _k * (x - _y); }

private:
    double _k;
    double _y = 0;
};

// --- buffers ----------------------------------------------------------------------------
// A mono buffer that can wrap: in a loop, what rings past the end sounds at the start, so
// the end joins the start as any two neighbouring samples do.
class Track {
public:
    Track(std::size_t frames, bool wraps) : _samples(frames, 0.0), _wraps(wraps) {}
    // Adds at index `at`; past the end it wraps or is dropped.
    void Add(std::int64_t at, double value);
    std::size_t Size() const { return _samples.size(); }
    double operator[](std::size_t i) const { return _samples[i]; }
    std::vector<double>& Samples() { return _samples; }
    // Adds `other` scaled, delayed by `delay` frames (wrapping like Add).
    void Mix(const Track& other, double gain, std::int64_t delay = 0);

private:
    std::vector<double> _samples;
    bool _wraps;
};

// Scales so that the largest magnitude is `peak`, then rounds to 16 bits.
std::vector<std::int16_t> Master(const std::vector<double>& samples, double peak);

// Linear fades at the two ends (in frames), so one-shot sounds start and end at silence.
void FadeEnds(std::vector<double>& samples, std::size_t fadeIn, std::size_t fadeOut);

}  // namespace SoundGen
