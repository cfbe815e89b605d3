/*
 * Checks seeded random draws for repeatability and for the limits of integer and float ranges,
 * reseeding the shared generator in each test so that results do not depend on test order.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/loop/Random.h"

using Engine::Random;

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random::Seed(42);
    std::vector<float> a;
    for (int i = 0; i < 8; ++i) a.push_back(Random::Range(0.0f, 10.0f));
    Random::Seed(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0.0f, 10.0f), a[i]);
}

TEST(RandomTest, IntegerRangesExcludeTheTopAndReachEveryOtherValue) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(14, 21);
        ASSERT_GE(v, 14);
        ASSERT_LT(v, 21);
        seen.insert(v);
    }
    // The values 14 to 20 make seven; 21 is excluded.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its bottom";
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, FloatRangesStayInsideBothEnds) {
    Random::Seed(3);
    float lo = 1e9f, hi = -1e9f;
    // A band of 0.01 is 1/600 of the range, so about 167 of these draws should land near each end.
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::Range(14.0f, 20.0f);
        ASSERT_GE(v, 14.0f);
        ASSERT_LE(v, 20.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 14.01f);
    EXPECT_GT(hi, 19.99f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
