/*
 * Supplies the numeric core on which instruments and effects are built. Sine and Exp reduce their
 * argument to a small range and sum a short series, and Cosine, Pow2 and NoteHz rest on them. Saw
 * and the filters work sample by sample and carry state between calls, so samples must be fed in
 * order. Tracks sum contributions as doubles without limiting; Master brings the result into
 * 16-bit range at the end.
 */
#include "Dsp.h"

#include <algorithm>

namespace SoundGen {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Ln2 = 0.69314718055994530942;

// Rounds to the nearest integer without libm.
double Round(double x) {
    // The cast truncates toward zero, so the half is added away from zero: -2.5 becomes -3. The
    // value must fit in 64 bits.
    const double t = double(std::int64_t(x < 0 ? x - 0.5 : x + 0.5));
    return t;
}
double Floor(double x) {
    const double t = double(std::int64_t(x));
    // Truncation moves negative fractions up: -0.25 gives 0, which is greater, so 1 is taken off
    // to reach -1.
    return t > x ? t - 1.0 : t;
}

// 2^(k/12) for k = 0..11.
constexpr double Semitone[12] = {
    1.0,
    1.0594630943592953,
    1.122462048309373,
    1.189207115002721,
    1.2599210498948732,
    1.3348398541700344,
    1.4142135623730951,
    1.4983070768766815,
    1.5874010519681994,
    1.681792830507429,
    1.7817974362806785,
    1.8877486253633868,
};

}  // namespace

double Sine(double cycles) {
    double y = cycles - Floor(cycles);  // 0 .. 1
    // Fold to a quarter turn around zero, where the series converges fast.
    if (y > 0.5) y -= 1.0;  // -0.5 .. 0.5
    // Mirroring about the quarter turn keeps the sine: 0.4 becomes 0.1, and 0.7, already shifted
    // to -0.3, becomes -0.2.
    if (y > 0.25) y = 0.5 - y;
    if (y < -0.25) y = -0.5 - y;
    const double a = 2.0 * Pi * y;
    const double a2 = a * a;
    // Taylor series to a^13: error below 1e-9 on -pi/2 .. pi/2.
    double term = a, sum = a;
    for (int n = 1; n <= 6; ++n) {
        // Each term comes from the one before: n = 1 multiplies by -a2 / (2 * 3), giving -a^3 / 6.
        term *= -a2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Cosine(double cycles) {
    return Sine(cycles + 0.25);
}

double Exp(double x) {
    // Splits e^x into 2^k * e^r so the series only sees a small r: x = 1 gives k = 1 and r =
    // 0.307, and 1.359 doubled is 2.718.
    const double k = Round(x / Ln2);
    const double r = x - k * Ln2;  // |r| <= ln2 / 2
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 14; ++n) {
        term *= r / n;
        sum += term;
    }
    // Scale by 2^k through repeated doubling or halving: exact.
    int e = int(k);
    while (e > 0) {
        sum *= 2.0;
        --e;
    }
    while (e < 0) {
        sum *= 0.5;
        ++e;
    }
    return sum;
}

double Pow2(double x) {
    return Exp(x * Ln2);
}

double NoteHz(double note) {
    const double whole = Floor(note);
    const double fraction = note - whole;
    const int n = int(whole) - 69;
    // Rounds down for notes below A4 too, so that step stays in 0..11. Note 60 has n = -9, octave
    // -1 and step 3: 440 * 1.1892 / 2 = 261.63 Hz.
    const int octave = n >= 0 ? n / 12 : -((11 - n) / 12);
    const int step = n - octave * 12;
    double hz = 440.0 * Semitone[step];
    for (int i = 0; i < octave; ++i) hz *= 2.0;
    for (int i = 0; i > octave; --i) hz *= 0.5;
    return fraction == 0.0 ? hz : hz * Pow2(fraction / 12.0);
}

// A zero state would stay zero for good, which is why the constructor replaces a zero seed.
std::uint64_t Random::Next() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return _state * 0x2545F4914F6CDD1Dull;
}

double Random::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // stays below 1.
    return double(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double Saw(double& phase, double hz) {
    const double dt = hz / SampleRate;
    phase += dt;
    // One subtraction is enough as long as hz stays below SampleRate and phase starts in 0 .. 1.
    if (phase >= 1.0) phase -= 1.0;
    double value = 2.0 * phase - 1.0;
    // Smooths the jump over one sample on each side.
    if (phase < dt) {
        // The correction brings the value to 0 at the jump from both sides and fades to nothing
        // one sample away.
        const double t = phase / dt;
        value -= t + t - t * t - 1.0;
    } else if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        value -= t * t + t + t + 1.0;
    }
    return value;
}

BandPass::BandPass(double hz, double q) {
    // In cycles per sample, the unit that Sine and Cosine take, not radians.
    const double w = hz / SampleRate;
    const double alpha = Sine(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    _b0 = alpha / a0;
    _b2 = -alpha / a0;
    _a1 = -2.0 * Cosine(w) / a0;
    _a2 = (1.0 - alpha) / a0;
}

double BandPass::Process(double x) {
    // The coefficient of _x1 is zero in this filter; _x1 is kept only to become _x2 on the next
    // call.
    const double y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
}

LowPass::LowPass(double hz) {
    const double x = 2.0 * Pi * hz / SampleRate;
    _k = x / (1.0 + x);
}

void Track::Add(std::int64_t at, double value) {
    const auto n = std::int64_t(_samples.size());
    if (_wraps) {
        at %= n;
        // The remainder keeps the sign of at: with 100 frames, -3 stays -3 and becomes 97 here.
        if (at < 0) at += n;
    } else if (at < 0 || at >= n) {
        return;
    }
    _samples[std::size_t(at)] += value;
}

void Track::Mix(const Track& other, double gain, std::int64_t delay) {
    for (std::size_t i = 0; i < other.Size(); ++i) Add(std::int64_t(i) + delay, gain * other[i]);
}

std::vector<std::int16_t> Master(const std::vector<double>& samples, double peak) {
    double largest = 0.0;
    for (double s : samples) largest = std::max(largest, s < 0 ? -s : s);
    // Silence has no peak to scale to; a factor of 0 avoids dividing by zero.
    const double scale = largest > 0.0 ? peak / largest : 0.0;
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = std::int16_t(Round(std::clamp(samples[i] * scale, -1.0, 1.0) * 32767.0));
    return out;
}

void FadeEnds(std::vector<double>& samples, std::size_t fadeIn, std::size_t fadeOut) {
    const std::size_t n = samples.size();
    // The outermost sample is multiplied by 0. A fade of 0 frames skips the loop, and so the
    // division.
    for (std::size_t i = 0; i < fadeIn && i < n; ++i) samples[i] *= double(i) / double(fadeIn);
    for (std::size_t i = 0; i < fadeOut && i < n; ++i)
        samples[n - 1 - i] *= double(i) / double(fadeOut);
}

}  // namespace SoundGen
