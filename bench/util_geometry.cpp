// Cost of one call of each geometry function, on inputs cycled from a fixed random table so
// that nothing folds into a constant.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <random>
#include <vector>

#include "src/util/MathUtility.h"

namespace {

using Fwk::Utility::MathUtility;

// Times single calls of the geometry functions. Each benchmark gives Run a lambda, and Run passes
// it the shared input table and a counter that grows by one per iteration, then keeps the returned
// value from being optimised away. Neighbouring table entries serve as the arguments of one call,
// so the inputs differ from one iteration to the next. The figures include the table reads and the
// index masking.
constexpr std::size_t TableSize = 1024;  // a power of two: the index wraps with a mask

struct Inputs {
    std::array<glm::vec3, TableSize> p3;
    std::array<glm::vec2, TableSize> p2;
    std::array<float, TableSize> r;
    Inputs() {
        // The fixed seed gives the same table on every run of a build, so runs can be compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
        std::uniform_real_distribution<float> radius(0.5f, 6.0f);
        for (std::size_t i = 0; i < TableSize; ++i) {
            // Braces evaluate from left to right, so the order of the draws is fixed; changing it,
            // or adding a draw, changes all the inputs after it.
            p3[i] = {coord(rng), coord(rng), coord(rng)};
            p2[i] = {coord(rng), coord(rng)};
            r[i] = radius(rng);
        }
    }
    // Any index is valid: 1025 & 1023 = 1, so i + 1 to i + 3 wrap to the start of the table near
    // its end.
    const glm::vec3& V3(std::size_t i) const { return p3[i & (TableSize - 1)]; }
    const glm::vec2& V2(std::size_t i) const { return p2[i & (TableSize - 1)]; }
    float R(std::size_t i) const { return r[i & (TableSize - 1)]; }
};

const Inputs& In() {
    // Built on the first call and shared by all benchmarks after that.
    static const Inputs inputs;
    return inputs;
}

// The callable must return a value, since the result is what DoNotOptimize holds on to.
template <class F>
void Run(benchmark::State& state, F&& call) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(In(), i));
        ++i;
    }
}

void BM_GetHorizontalDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::GetHorizontalDistance(in.V3(i), in.V3(i + 1));
    });
}
void BM_GetHorizontalSqrDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::GetHorizontalSqrDistance(in.V3(i), in.V3(i + 1));
    });
}
void BM_GetSqrDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::GetSqrDistance(in.V3(i), in.V3(i + 1));
    });
}
void BM_IsInSqrDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        // Taken as a squared limit, 50 is a distance of about 7.07, close to the 7 used by the
        // plain-distance benchmarks below.
        return MathUtility::IsInSqrDistance(in.V3(i), in.V3(i + 1), 50.0f);
    });
}
void BM_IsOutSqrDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::IsOutSqrDistance(in.V3(i), in.V3(i + 1), 50.0f);
    });
}
void BM_IsInRangeSqrDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        // Taken as squared limits, 10 and 90 are about 3.16 and 9.49, near the range of 3 to 9
        // used below.
        return MathUtility::IsInRangeSqrDistance(in.V3(i), in.V3(i + 1), 10.0f, 90.0f);
    });
}
void BM_IsInDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::IsInDistance(in.V3(i), in.V3(i + 1), 7.0f);
    });
}
void BM_IsOutDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::IsOutDistance(in.V3(i), in.V3(i + 1), 7.0f);
    });
}
void BM_IsInRangeDistance(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::IsInRangeDistance(in.V3(i), in.V3(i + 1), 3.0f, 9.0f);
    });
}
void BM_IsCross(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        // Four neighbouring points per call; the next iteration moves on by one, so it shares
        // three of them.
        return MathUtility::IsCross(in.V3(i), in.V3(i + 1), in.V3(i + 2), in.V3(i + 3));
    });
}
void BM_GetCrossPoint(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        return MathUtility::GetCrossPoint(in.V3(i), in.V3(i + 1), in.V3(i + 2), in.V3(i + 3));
    });
}
void BM_TryGetCrossPoint(benchmark::State& s) {
    // The out parameter lives outside the loop, which is why this lambda captures by reference.
    glm::vec3 result{};
    Run(s, [&](const Inputs& in, std::size_t i) {
        return MathUtility::TryGetCrossPoint(result, in.V3(i), in.V3(i + 1), in.V3(i + 2),
                                             in.V3(i + 3));
    });
}
void BM_IsCrossLineToCircle(benchmark::State& s) {
    Run(s, [](const Inputs& in, std::size_t i) {
        // Radii from 0.5 to 6 among coordinates from -10 to 10 give both hits and misses.
        return MathUtility::IsCrossLineToCircle(in.V2(i), in.V2(i + 1), in.V2(i + 2), in.R(i));
    });
}
// Includes the list it allocates on a hit (about half of these inputs hit).
void BM_TryGetCrossPointsOfLineToCircle(benchmark::State& s) {
    // Kept across iterations, so releasing an earlier list also falls inside the timed loop.
    std::optional<std::vector<glm::vec2>> points;
    Run(s, [&](const Inputs& in, std::size_t i) {
        return MathUtility::TryGetCrossPointsOfLineToCircle(points, in.V2(i), in.V2(i + 1),
                                                            in.V2(i + 2), in.R(i));
    });
}

}  // namespace

// A benchmark runs only if it is registered here. No unit is set, so times are in nanoseconds, the
// library's default, which suits calls this short.
BENCHMARK(BM_GetHorizontalDistance);
BENCHMARK(BM_GetHorizontalSqrDistance);
BENCHMARK(BM_GetSqrDistance);
BENCHMARK(BM_IsInSqrDistance);
BENCHMARK(BM_IsOutSqrDistance);
BENCHMARK(BM_IsInRangeSqrDistance);
BENCHMARK(BM_IsInDistance);
BENCHMARK(BM_IsOutDistance);
BENCHMARK(BM_IsInRangeDistance);
BENCHMARK(BM_IsCross);
BENCHMARK(BM_GetCrossPoint);
BENCHMARK(BM_TryGetCrossPoint);
BENCHMARK(BM_IsCrossLineToCircle);
BENCHMARK(BM_TryGetCrossPointsOfLineToCircle);

BENCHMARK_MAIN();
