#include "engine/loop/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 are reachable and every step is exact.
    const std::uint64_t bits = Generator()() >> 40;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = Value();
    if (t == 1.0f) return max;  // no rounding past the top
    const float span = max - min;
    if (std::isfinite(span)) return min + span * t;
    // Ends so far apart that their distance is no float (-3.4e38 to 3.4e38): in double the
    // distance exists, and the result lies between the ends again.
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    return static_cast<float>(std::clamp(v, static_cast<double>(std::min(min, max)),
                                         static_cast<double>(std::max(min, max))));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the result unbiased.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do {
        x = Generator()();
    } while (x >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

}  // namespace Engine
