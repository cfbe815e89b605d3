// Geometry helpers of the framework: pure functions of their arguments, no state, safe on
// any thread. Arithmetic is 32-bit float throughout.
//
// Conventions
//   - vectors are glm::vec3; the horizontal plane is x-z and y is height;
//   - circle functions work in the plane on glm::vec2;
//   - distance tests compare squared values (no square root); every comparison is inclusive
//     (<=); an In test is false when any value involved is not a number, and its Out test,
//     its exact negation, is then true; range limits are never reordered (min > max: false);
//     a negative distance or range limit acts like its absolute value, since it is squared.
//
// Choices of our own
//   - TryGetCrossPointsOfLineToCircle, near-tangent case: the single entry is the offset from
//     the foot point P to the point of the segment nearest the centre, i.e. (0, 0) when P lies
//     on the segment, A - P when the centre is before A and B - P when it is beyond B. This is
//     the limit of the two-entry answer as the chord shrinks, so the entries stay continuous.
//   - TryGetCrossPointsOfLineToCircle, segment shorter than 0.00001 (no direction): the
//     segment is the point A. It reaches the circle when |C - A| <= radius; the single entry
//     is then (0, 0), the offset from P (= A) to A itself. (IsCrossLineToCircle keeps its
//     documented answer for such segments: true for every radius >= 0.)
//   - TryGetCrossPointsOfLineToCircle returns false, not true with not-a-number entries, when
//     the distance or the radius is not a number; and the half chord is taken as 0 when
//     rounding makes radius^2 - d^2 slightly negative.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Fwk::Utility {

class MathUtility {
public:
    MathUtility() = delete;

    // --- distances ------------------------------------------------------------------------
    // |(origin.x - target.x, origin.z - target.z)|; height is ignored.
    static float GetHorizontalDistance(const glm::vec3& origin, const glm::vec3& target);
    // The square of GetHorizontalDistance, without the square root.
    static float GetHorizontalSqrDistance(const glm::vec3& origin, const glm::vec3& target);
    // |target - origin|^2 in three dimensions.
    static float GetSqrDistance(const glm::vec3& origin, const glm::vec3& target);

    // --- distance tests (squared limits) --------------------------------------------------
    static bool IsInSqrDistance(const glm::vec3& origin, const glm::vec3& target,
                                float sqrDistance);
    static bool IsOutSqrDistance(const glm::vec3& origin, const glm::vec3& target,
                                 float sqrDistance);
    // minSqrRange <= GetSqrDistance <= maxSqrRange.
    static bool IsInRangeSqrDistance(const glm::vec3& origin, const glm::vec3& target,
                                     float minSqrRange, float maxSqrRange);

    // --- distance tests (plain limits, squared before comparing) --------------------------
    static bool IsInDistance(const glm::vec3& origin, const glm::vec3& target, float distance);
    static bool IsOutDistance(const glm::vec3& origin, const glm::vec3& target, float distance);
    static bool IsInRangeDistance(const glm::vec3& origin, const glm::vec3& target, float minRange,
                                  float maxRange);

    // --- segments seen from above (x-z) ---------------------------------------------------
    // Segment a1-a2 properly crosses segment b1-b2. Strict: touching, parallel and collinear
    // overlapping segments do not cross. Heights are ignored.
    static bool IsCross(const glm::vec3& a1, const glm::vec3& a2, const glm::vec3& b1,
                        const glm::vec3& b2);
    // The crossing point on a1-a2 (all three coordinates interpolated), without testing that
    // the segments cross; test with IsCross first. Not a number when a1 and a2 both lie on
    // the line through b1 and b2.
    static glm::vec3 GetCrossPoint(const glm::vec3& a1, const glm::vec3& a2, const glm::vec3& b1,
                                   const glm::vec3& b2);
    // IsCross, and on true `result` receives the crossing point; on false it is left as is.
    static bool TryGetCrossPoint(glm::vec3& result, const glm::vec3& a1, const glm::vec3& a2,
                                 const glm::vec3& b1, const glm::vec3& b2);

    // --- segment and circle in the plane --------------------------------------------------
    // The segment A-B comes within `radius` of the centre (touching counts). Beyond its end
    // points the distance is measured to the nearer end point.
    static bool IsCrossLineToCircle(const glm::vec2& linePosA, const glm::vec2& linePosB,
                                    const glm::vec2& circleCenter, float radius);
    // Whether the segment reaches the circle. `points` is reset to none first and, on true,
    // holds the crossings as offsets from the foot point P (the point of the line A-B nearest
    // the centre): the crossing point is P + entry. Centre before A: n*s only (towards B);
    // beyond B: -n*s only (towards A); within: n*s, then -n*s. Near-tangent: one entry
    // (see the choices above). Whether a crossing lies between A and B is not tested.
    // Allocates one list, only when it returns true.
    static bool TryGetCrossPointsOfLineToCircle(std::optional<std::vector<glm::vec2>>& points,
                                                const glm::vec2& linePosA,
                                                const glm::vec2& linePosB,
                                                const glm::vec2& circleCenter, float radius);
};

}  // namespace Fwk::Utility
