// Seedable random numbers (--seed N). One generator for the process; the same seed gives the
// same sequence on every platform (the distributions are our own, not the library's).
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Integer in [min, max), the top excluded; min when max <= min.
    static int Range(int min, int max);
    // Float in [0, 1], both ends included.
    static float Value();
};

}  // namespace Engine
