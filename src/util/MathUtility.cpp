#include "src/util/MathUtility.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Fwk::Utility {

namespace {

// Shorter directions than this count as none (normalize gives the zero vector).
constexpr float DirectionEpsilon = 0.00001f;

// y of (b - a) x (p - a): which side of the line a-b the point p lies on, seen from above.
float Side(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    return (b.z - a.z) * (p.x - a.x) - (b.x - a.x) * (p.z - a.z);
}

// Relative tolerance with a floor of a few of the smallest positive floats, so that values
// near zero compare sensibly too.
bool Approximately(float a, float b) {
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

// What the segment-circle functions share: direction, projection and distance to the centre.
struct SegmentToPoint {
    glm::vec2 n;     // unit direction A->B, zero for a segment without direction
    float abLength;  // |AB|
    float t;         // n . AC, position of the foot point along the segment
    float m;         // distance from the centre to the segment
    bool before;     // the centre lies before A (t < 0)
    bool beyond;     // the centre lies beyond B (t > |AB|)
};

SegmentToPoint Measure(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const glm::vec2 ab = b - a;
    const glm::vec2 ac = c - a;
    const glm::vec2 bc = c - b;
    SegmentToPoint s{};
    s.abLength = glm::length(ab);
    s.n = s.abLength > DirectionEpsilon ? ab / s.abLength : glm::vec2(0.0f);
    s.t = glm::dot(s.n, ac);
    s.before = s.t < 0.0f;
    s.beyond = !s.before && s.t > s.abLength;
    if (s.before)
        s.m = glm::length(ac);
    else if (s.beyond)
        s.m = glm::length(bc);
    else
        s.m = std::fabs(s.n.x * ac.y - s.n.y * ac.x);
    return s;
}

}  // namespace

float MathUtility::GetHorizontalDistance(const glm::vec3& origin, const glm::vec3& target) {
    return std::sqrt(GetHorizontalSqrDistance(origin, target));
}

float MathUtility::GetHorizontalSqrDistance(const glm::vec3& origin, const glm::vec3& target) {
    const float dx = origin.x - target.x;
    const float dz = origin.z - target.z;
    return dx * dx + dz * dz;
}

float MathUtility::GetSqrDistance(const glm::vec3& origin, const glm::vec3& target) {
    const glm::vec3 d = target - origin;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool MathUtility::IsInSqrDistance(const glm::vec3& origin, const glm::vec3& target,
                                  float sqrDistance) {
    return GetSqrDistance(origin, target) <= sqrDistance;
}

bool MathUtility::IsOutSqrDistance(const glm::vec3& origin, const glm::vec3& target,
                                   float sqrDistance) {
    return !IsInSqrDistance(origin, target, sqrDistance);
}

bool MathUtility::IsInRangeSqrDistance(const glm::vec3& origin, const glm::vec3& target,
                                       float minSqrRange, float maxSqrRange) {
    const float d = GetSqrDistance(origin, target);
    return minSqrRange <= d && d <= maxSqrRange;
}

bool MathUtility::IsInDistance(const glm::vec3& origin, const glm::vec3& target, float distance) {
    return GetSqrDistance(origin, target) <= distance * distance;
}

bool MathUtility::IsOutDistance(const glm::vec3& origin, const glm::vec3& target, float distance) {
    return !IsInDistance(origin, target, distance);
}

bool MathUtility::IsInRangeDistance(const glm::vec3& origin, const glm::vec3& target,
                                    float minRange, float maxRange) {
    const float d = GetSqrDistance(origin, target);
    return minRange * minRange <= d && d <= maxRange * maxRange;
}

bool MathUtility::IsCross(const glm::vec3& a1, const glm::vec3& a2, const glm::vec3& b1,
                          const glm::vec3& b2) {
    // "Not below zero" rather than ">= 0", so that not-a-number never counts as a crossing.
    if (!(Side(b1, a1, a2) * Side(b2, a1, a2) < 0.0f)) return false;
    return Side(a1, b1, b2) * Side(a2, b1, b2) < 0.0f;
}

glm::vec3 MathUtility::GetCrossPoint(const glm::vec3& a1, const glm::vec3& a2, const glm::vec3& b1,
                                     const glm::vec3& b2) {
    const float s3 = std::fabs(Side(a1, b1, b2));
    const float s4 = std::fabs(Side(a2, b1, b2));
    return a1 + (a2 - a1) * (s3 / (s3 + s4));
}

bool MathUtility::TryGetCrossPoint(glm::vec3& result, const glm::vec3& a1, const glm::vec3& a2,
                                   const glm::vec3& b1, const glm::vec3& b2) {
    const float s3 = Side(a1, b1, b2);
    const float s4 = Side(a2, b1, b2);
    const float s1 = Side(b1, a1, a2);
    const float s2 = Side(b2, a1, a2);
    if (!(s3 * s4 < 0.0f) || !(s1 * s2 < 0.0f)) return false;
    const float f = std::fabs(s3) / (std::fabs(s3) + std::fabs(s4));
    result = a1 + (a2 - a1) * f;
    return true;
}

bool MathUtility::IsCrossLineToCircle(const glm::vec2& linePosA, const glm::vec2& linePosB,
                                      const glm::vec2& circleCenter, float radius) {
    return Measure(linePosA, linePosB, circleCenter).m <= radius;
}

bool MathUtility::TryGetCrossPointsOfLineToCircle(std::optional<std::vector<glm::vec2>>& points,
                                                  const glm::vec2& linePosA,
                                                  const glm::vec2& linePosB,
                                                  const glm::vec2& circleCenter, float radius) {
    points.reset();
    const SegmentToPoint s = Measure(linePosA, linePosB, circleCenter);

    if (s.abLength <= DirectionEpsilon) {
        // No direction, so no chord: the segment is the point A.
        if (!(glm::length(circleCenter - linePosA) <= radius)) return false;
        points.emplace(1, glm::vec2(0.0f));
        return true;
    }

    if (!(s.m <= radius)) return false;  // also false for a distance or radius that is NaN

    const glm::vec2 foot = linePosA + s.n * s.t;
    auto& list = points.emplace();

    if (Approximately(s.m, radius)) {
        // The segment only touches: report its point nearest the centre.
        if (s.before)
            list.push_back(linePosA - foot);
        else if (s.beyond)
            list.push_back(linePosB - foot);
        else
            list.emplace_back(0.0f);
        return true;
    }

    const float d = glm::length(circleCenter - foot);
    // Rounding can push d a hair past the radius; the chord is then empty, not NaN.
    const float halfChord = std::sqrt(std::max(radius * radius - d * d, 0.0f));
    if (s.before) {
        list.push_back(s.n * halfChord);
    } else if (s.beyond) {
        list.push_back(-s.n * halfChord);
    } else {
        list.reserve(2);
        list.push_back(s.n * halfChord);
        list.push_back(-s.n * halfChord);
    }
    return true;
}

}  // namespace Fwk::Utility
