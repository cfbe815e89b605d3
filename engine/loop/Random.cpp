#include "engine/loop/Random.h"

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
    const float v = min + (max - min) * t;
    if (t == 1.0f) return max;  // no rounding past the top
    return v;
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
