// Random ranges whose ends are further apart than the largest float.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/loop/Random.h"

namespace {

using Engine::Random;

TEST(RandomRangeTest, EndsFurtherApartThanAFloatStillGiveNumbersBetweenThem) {
    const float top = std::numeric_limits<float>::max();
    Random::Seed(7);
    float lowest = top, highest = -top;
    for (int i = 0; i < 2000; ++i) {
        // max - min overflowed to +inf on every draw.
        const float v = Random::Range(-3.4e38f, 3.4e38f);
        ASSERT_TRUE(std::isfinite(v)) << "draw " << i;
        ASSERT_GE(v, -3.4e38f);
        ASSERT_LE(v, 3.4e38f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        ASSERT_TRUE(std::isfinite(Random::Range(-top, top)));
    }
    EXPECT_LT(lowest, -1e38f) << "the draws spread over the range";
    EXPECT_GT(highest, 1e38f);
}

TEST(RandomRangeTest, OrdinaryRangesDrawAsBefore) {
    // The float formula is kept wherever it cannot overflow: seeded runs replay unchanged.
    Random::Seed(42);
    float expected[16];
    for (float& e : expected) {
        const float t = Random::Value();
        e = t == 1.0f ? 10.0f : -2.5f + (10.0f - -2.5f) * t;
    }
    Random::Seed(42);
    for (const float e : expected) EXPECT_EQ(Random::Range(-2.5f, 10.0f), e);
}

}  // namespace
