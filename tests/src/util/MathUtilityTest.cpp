/*
 * Checks the geometry helpers: distance tests, crossing segments seen from above, and lines
 * against circles. Most cases are table rows with a description that is printed on failure, and
 * small runner functions turn each row into one call and one comparison. The rows concentrate on
 * limits that are met exactly, on degenerate shapes and on NaN input, where a small change in a
 * comparison operator would alter the answer.
 */
#include "src/util/MathUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Fwk::Utility::MathUtility;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The call is stored and not its result, so it runs inside the loop, next to the description that
// identifies it.
struct BoolCase {
    const char* what;
    std::function<bool()> call;
    bool expected;
};

void RunBoolCases(const std::vector<BoolCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
}

// The differences are 3, -12 and 4. Without height that is 9 + 16 = 25, so a distance of 5; with
// height it is 9 + 144 + 16 = 169.
TEST(MathUtilityDistance, DistancesIgnoreHeightOnlyWhenHorizontal) {
    const glm::vec3 origin{0.0f, 5.0f, 0.0f};
    const glm::vec3 target{3.0f, -7.0f, 4.0f};
    EXPECT_FLOAT_EQ(MathUtility::GetHorizontalDistance(origin, target), 5.0f);
    EXPECT_FLOAT_EQ(MathUtility::GetHorizontalSqrDistance(origin, target), 25.0f);
    EXPECT_FLOAT_EQ(MathUtility::GetSqrDistance(origin, target), 169.0f);
}

// The distance tests by name, so that one table row is one call.
enum class Check { InSqr, OutSqr, InRangeSqr, In, Out, InRange };

// Only the two range checks read b. The others compare against a alone, so their rows carry 0 in
// that column.
bool Call(Check test, const glm::vec3& origin, const glm::vec3& target, float a, float b) {
    switch (test) {
        case Check::InSqr:
            return MathUtility::IsInSqrDistance(origin, target, a);
        case Check::OutSqr:
            return MathUtility::IsOutSqrDistance(origin, target, a);
        case Check::InRangeSqr:
            return MathUtility::IsInRangeSqrDistance(origin, target, a, b);
        case Check::In:
            return MathUtility::IsInDistance(origin, target, a);
        case Check::Out:
            return MathUtility::IsOutDistance(origin, target, a);
        case Check::InRange:
            return MathUtility::IsInRangeDistance(origin, target, a, b);
    }
    // Each enumerator returns inside the switch, so no table row gets here. The line gives the
    // function a result on the remaining path.
    return false;
}

struct DistanceCase {
    const char* what;
    Check test;
    glm::vec3 origin, target;
    float a, b;  // the limit, or the range's minimum and maximum
    bool expected;
};

void RunCases(const std::vector<DistanceCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(Call(c.test, c.origin, c.target, c.a, c.b), c.expected) << c.what;
}

constexpr glm::vec3 O{0, 0, 0};
// Whole coordinates keep these squared distances exact in float, so the rows that sit right on a
// limit do not depend on rounding.
constexpr glm::vec3 At2{0, 2, 0};  // squared distance from O exactly 4
constexpr glm::vec3 At3{0, 0, 3};  // squared distance from O exactly 9
constexpr glm::vec3 Lost{NaN, 0, 0};

// In accepts a distance equal to the limit and Out is its exact opposite, so one point never
// satisfies both. The limit is squared before comparing: 1.999 becomes about 3.996, just under 4,
// while -2 becomes 4 and loses its sign. That is also why the range -2 to -3 acts as 4 to 9. A
// range whose minimum exceeds its maximum matches nothing, not even its own limits.
TEST(MathUtilityDistance, TestsCompareSquaresInclusively) {
    RunCases({
        {"In 2 at squared 4", Check::In, O, At2, 2, 0, true},
        {"Out 2 at squared 4", Check::Out, O, At2, 2, 0, false},
        {"In just short", Check::In, O, At2, 1.999f, 0, false},
        {"Out just short", Check::Out, O, At2, 1.999f, 0, true},
        {"negative distance acts like its absolute value", Check::In, O, At2, -2, 0, true},
        {"InSqr 4 at squared 4", Check::InSqr, O, At2, 4, 0, true},
        {"OutSqr 4 at squared 4", Check::OutSqr, O, At2, 4, 0, false},
        {"InSqr below", Check::InSqr, O, At2, 3.99f, 0, false},
        {"range 4..9 includes its minimum", Check::InRangeSqr, O, At2, 4, 9, true},
        {"range 4..9 includes its maximum", Check::InRangeSqr, O, At3, 4, 9, true},
        {"range 5..9 excludes 4", Check::InRangeSqr, O, At2, 5, 9, false},
        {"range 9..4 is empty at 4", Check::InRangeSqr, O, At2, 9, 4, false},
        {"range 9..4 is empty at 9", Check::InRangeSqr, O, At3, 9, 4, false},
        {"range 9..4 is empty between", Check::InRangeSqr, O, {0, 2.5f, 0}, 9, 4, false},
        {"distance range 2..3 at 2", Check::InRange, O, At2, 2, 3, true},
        {"distance range 2..3 at 3", Check::InRange, O, At3, 2, 3, true},
        {"distance range with negative limits", Check::InRange, O, At2, -2, -3, true},
        {"distance range 3..2 is empty", Check::InRange, O, At2, 3, 2, false},
    });
}

// Any ordered comparison with NaN is false, so In and the range checks fail. Out still has to be
// true, which means it must behave as the negation of In: a plain greater-than test would give
// false in these rows. Both the points and the limits are tried, since NaN can enter from either
// side.
TEST(MathUtilityDistance, NotANumberFailsInAndPassesOut) {
    RunCases({
        {"InSqr, point NaN", Check::InSqr, O, Lost, 100, 0, false},
        {"OutSqr, point NaN", Check::OutSqr, O, Lost, 100, 0, true},
        {"InSqr, limit NaN", Check::InSqr, O, At2, NaN, 0, false},
        {"OutSqr, limit NaN", Check::OutSqr, O, At2, NaN, 0, true},
        {"In, origin NaN", Check::In, Lost, At2, 100, 0, false},
        {"Out, origin NaN", Check::Out, Lost, At2, 100, 0, true},
        {"In, limit NaN", Check::In, O, At2, NaN, 0, false},
        {"Out, limit NaN", Check::Out, O, At2, NaN, 0, true},
        {"InRangeSqr, min NaN", Check::InRangeSqr, O, At2, NaN, 100, false},
        {"InRangeSqr, max NaN", Check::InRangeSqr, O, At2, 0, NaN, false},
        {"InRange, point NaN", Check::InRange, O, Lost, 0, 100, false},
        {"InRange, max NaN", Check::InRange, O, At2, 0, NaN, false},
    });
}

// Only x and z decide whether segments cross. In the first row the paths meet at x 0, z 0, where
// one is at height 1 and the other at height 49, and that still counts. Merely touching does not
// count: an end point lying on the other segment gives false, as do parallel and overlapping
// segments.
TEST(MathUtilitySegments, CrossingIsStrictAndSeenFromAbove) {
    RunBoolCases({
        {"X shape at different heights",
         [] {
             return MathUtility::IsCross({-1, 5, 0}, {1, -3, 0}, {0, 100, -1}, {0, -2, 1});
         },
         true},
        {"shared end point",
         [] {
             return MathUtility::IsCross({0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 0});
         },
         false},
        {"end point on the other segment",
         [] {
             return MathUtility::IsCross({-1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1});
         },
         false},
        {"collinear overlapping",
         [] {
             return MathUtility::IsCross({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0});
         },
         false},
        {"parallel",
         [] {
             return MathUtility::IsCross({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1});
         },
         false},
        {"lines cross beyond the segments",
         [] {
             return MathUtility::IsCross({0, 0, 0}, {1, 0, 0}, {3, 0, -1}, {3, 0, 1});
         },
         false},
        {"a coordinate is NaN",
         [] {
             return MathUtility::IsCross({-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, NaN});
         },
         false},
    });
}

TEST(MathUtilitySegments, CrossPointInterpolatesHeightAlongTheFirstSegment) {
    // The crossing lies at x = 1, halfway along the first segment, so its height is half of 4. The
    // second segment's height of 0 has no influence, which makes the order of the two segments
    // matter.
    const glm::vec3 p = MathUtility::GetCrossPoint({0, 0, 0}, {2, 4, 0}, {1, 0, -1}, {1, 0, 1});
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);

    // Both end points on the other segment's line: 0 / 0 in every coordinate.
    const glm::vec3 q = MathUtility::GetCrossPoint({0, 0, 0}, {2, 1, 0}, {-1, 0, 0}, {5, 0, 0});
    // NaN is not equal even to itself, so an equality check could not confirm this result.
    EXPECT_TRUE(std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z));
}

// The result starts with recognisable values so that a write on a failed call would show. The
// second call uses collinear segments, the kind of input for which GetCrossPoint yields NaN, and
// the caller's value must survive that as well.
TEST(MathUtilitySegments, TryGetCrossPointWritesOnlyOnSuccess) {
    const glm::vec3 untouched{7, 8, 9};
    glm::vec3 result = untouched;
    EXPECT_FALSE(MathUtility::TryGetCrossPoint(result, {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 0}));
    EXPECT_EQ(result, untouched);
    EXPECT_FALSE(MathUtility::TryGetCrossPoint(result, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}));
    EXPECT_EQ(result, untouched);

    ASSERT_TRUE(MathUtility::TryGetCrossPoint(result, {0, 0, 0}, {2, 4, 0}, {1, 0, -1}, {1, 0, 1}));
    EXPECT_FLOAT_EQ(result.x, 1.0f);
    EXPECT_FLOAT_EQ(result.y, 2.0f);
    EXPECT_FLOAT_EQ(result.z, 0.0f);
}

// The distance is measured to the nearest point of the segment, not to the endless line. With A at
// (0, 0) and the centre at (-3, 4), the line is 4 away but A is 5 away, so radius 4.5 misses and
// radius 5 reaches. The rows beyond B mirror this with the centre at (7, 4). A distance equal to
// the radius counts as reached.
TEST(MathUtilityCircle, SegmentReachesCircle) {
    RunBoolCases({
        {"touches at exactly the radius",
         [] {
             return MathUtility::IsCrossLineToCircle({-5, 3}, {5, 3}, {0, 0}, 3.0f);
         },
         true},
        {"misses by a little",
         [] {
             return MathUtility::IsCrossLineToCircle({-5, 3}, {5, 3}, {0, 0}, 2.99f);
         },
         false},
        // Centre behind A: 5 from A but only 4 from the line through A and B.
        {"behind A measures to A",
         [] {
             return MathUtility::IsCrossLineToCircle({0, 0}, {4, 0}, {-3, 4}, 4.5f);
         },
         false},
        {"behind A within reach of A",
         [] {
             return MathUtility::IsCrossLineToCircle({0, 0}, {4, 0}, {-3, 4}, 5.0f);
         },
         true},
        {"beyond B measures to B",
         [] {
             return MathUtility::IsCrossLineToCircle({0, 0}, {4, 0}, {7, 4}, 4.5f);
         },
         false},
        {"beyond B within reach of B",
         [] {
             return MathUtility::IsCrossLineToCircle({0, 0}, {4, 0}, {7, 4}, 5.0f);
         },
         true},
        {"no direction, radius 0, far circle",
         [] {
             return MathUtility::IsCrossLineToCircle({1, 1}, {1, 1}, {100, -100}, 0.0f);
         },
         true},
        {"no direction, radius 5, far circle",
         [] {
             return MathUtility::IsCrossLineToCircle({1, 1}, {1.000001f, 1}, {100, -100}, 5.0f);
         },
         true},
        {"no direction, negative radius",
         [] {
             return MathUtility::IsCrossLineToCircle({1, 1}, {1, 1}, {1, 1}, -1.0f);
         },
         false},
        {"radius NaN",
         [] {
             return MathUtility::IsCrossLineToCircle({-5, 0}, {5, 0}, {0, 0}, NaN);
         },
         false},
        {"centre NaN",
         [] {
             return MathUtility::IsCrossLineToCircle({-5, 0}, {5, 0}, {NaN, 0}, 3.0f);
         },
         false},
    });
}

// The foot point is where the perpendicular from the centre meets the line, and results are
// relative to it. In the first row it is (0, 2), so the crossing at (3, 2) is reported as (3, 0).
// The tangent row likewise gives (0, 0) although the line touches the circle at (0, 3). Rows whose
// foot point is the origin cannot tell offsets from positions.
TEST(MathUtilityCircle, CrossPointsAreOffsetsFromTheFootPoint) {
    using Points = std::vector<std::pair<float, float>>;
    struct Case {
        const char* what;
        glm::vec2 a, b, centre;
        float radius;
        // The order of the points is part of the expectation, because the lists are compared
        // element by element.
        std::optional<Points> expected;  // none: the call returns false
    };
    const Case cases[] = {
        {"within: towards B first", {-5, 2}, {5, 2}, {0, 2}, 3.0f, Points{{3, 0}, {-3, 0}}},
        {"before A, A inside", {1, 0}, {5, 0}, {0, 0}, 3.0f, Points{{3, 0}}},
        {"beyond B, B inside", {-5, 0}, {-1, 0}, {0, 0}, 3.0f, Points{{-3, 0}}},
        {"line passes outside", {-5, 4}, {5, 4}, {0, 0}, 3.0f, std::nullopt},
        {"tangent within: the foot point itself", {-5, 3}, {5, 3}, {0, 0}, 3.0f, Points{{0, 0}}},
        {"tangent at A, centre before A: A", {3, 0}, {10, 0}, {0, 0}, 3.0f, Points{{3, 0}}},
        {"no direction, point inside", {1, 0}, {1, 0}, {0, 0}, 2.0f, Points{{0, 0}}},
        {"no direction, point outside", {1, 0}, {1, 0}, {0, 0}, 0.5f, std::nullopt},
        {"radius NaN", {-5, 2}, {5, 2}, {0, 2}, NaN, std::nullopt},
    };
    for (const auto& c : cases) {
        // Start from a filled list: the call must reset it.
        std::optional<std::vector<glm::vec2>> points = std::vector<glm::vec2>{{9, 9}};
        const bool hit =
            MathUtility::TryGetCrossPointsOfLineToCircle(points, c.a, c.b, c.centre, c.radius);
        EXPECT_EQ(hit, c.expected.has_value()) << c.what;
        EXPECT_EQ(points.has_value(), c.expected.has_value()) << c.what;
        // The checks above do not stop the test, so a row without points on either side must be
        // skipped before the lists are dereferenced.
        if (!points || !c.expected) continue;
        Points got;
        for (const glm::vec2& p : *points) got.emplace_back(p.x, p.y);
        // This comparison is exact and has no tolerance. The rows are chosen so that the offsets
        // come out as whole numbers.
        EXPECT_EQ(got, *c.expected) << c.what;
    }
}

}  // namespace
