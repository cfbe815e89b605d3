#include "engine/physics/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine {
namespace {

// Guards the divisions below: a squared length or direction component under this counts as zero.
// As a squared length it stands for a length of 1e-6.
constexpr float Tiny = 1e-12f;
// Added to the absolute rotation terms of the box test so that parallel edges, whose cross
// product is near zero, cannot fake a separating axis.
constexpr float ParallelSlack = 1e-6f;

// Sums the squared excess beyond the box faces, axis by axis, so a point inside gives exactly 0.
// With h = (1, 1, 1), p = (3, 0.5, -2) gives 4 + 0 + 1 = 5. Half extents must not be negative,
// because std::clamp needs its bounds in order.
float PointBoxDistanceSquaredLocal(glm::vec3 p, glm::vec3 h) {
    float d = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float v = p[i] - std::clamp(p[i], -h[i], h[i]);
        d += v * v;
    }
    return d;
}

// The transpose undoes the rotation only while the axes are orthonormal; scaled axes would distort
// every distance taken from the result.
glm::vec3 ToBoxLocal(const WorldShape& box, glm::vec3 p) {
    return glm::transpose(box.axes) * (p - box.center);
}

float PointSegmentDistanceSquared(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length is treated as the point a, which avoids dividing by zero.
    const float t = len2 > Tiny ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Column j of b's axes seen in a's frame. All fifteen axis tests below work from this
            // table and from t, the centre offset in the same frame.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + ParallelSlack;
        }
    const glm::vec3 d = b.center - a.center;
    const glm::vec3 t{glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {  // axes of a
        // The reach of b along this axis of a. The comparison is strict, so boxes whose faces just
        // meet are not separated: half sizes of 1 with centres 2 apart still overlap.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {  // axes of b
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {  // cross products of an axis of a with an axis of b
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product is left at its natural length, since both sides of the comparison
            // scale with it. It is perpendicular to axis i of a and axis j of b, so only the other
            // two half extents of each box contribute.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// A fixed order of any two shapes. At a touch the exact tests round differently the two ways
// round, so a pair is always tested one way round, whichever the caller names first.
bool Precedes(const WorldShape& l, const WorldShape& r) {
    if (l.kind != r.kind) return l.kind < r.kind;
    auto fields = [](const WorldShape& s) {
        const glm::mat3& m = s.axes;
        return std::array<float, 22>{
            s.center.x, s.center.y,      s.center.z,      s.radius,       s.a.x,   s.a.y,
            s.a.z,      s.b.x,           s.b.y,           s.b.z,          m[0][0], m[0][1],
            m[0][2],    m[1][0],         m[1][1],         m[1][2],        m[2][0], m[2][1],
            m[2][2],    s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
    };
    const auto a = fields(l), b = fields(r);
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// Writes the core segment of a round shape; a sphere gives the same point twice. A box returns
// false and leaves a and b as they were, which is how ShapesOverlap tells the kinds apart.
bool SphereLike(const WorldShape& s, glm::vec3& a, glm::vec3& b) {
    if (s.kind == ShapeKind::Sphere) {
        a = b = s.center;
        return true;
    }
    if (s.kind == ShapeKind::Capsule) {
        a = s.a;
        b = s.b;
        return true;
    }
    return false;
}

bool RaySphere(glm::vec3 center, float radius, glm::vec3 o, glm::vec3 d, float maxDistance,
               ShapeRayHit& hit) {
    // d has unit length. The textbook b * b - c cancels to noise for a small sphere far away
    // (radius 0.01 at 100 puts the hit off by a whole radius); this form measures the
    // discriminant at the ray's closest approach to the centre instead.
    const glm::vec3 m = o - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c < 0.0f) return false;  // starts inside
    const float b = glm::dot(m, d);
    if (b > 0.0f) return false;     // outside and pointing away
    const glm::vec3 f = m - b * d;  // from the centre to the line's closest point
    const float disc = radius * radius - glm::dot(f, f);
    if (disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    // The near root as c / q, with q = -b + root a sum of two terms that are not negative.
    const float q = -b + root;
    // Radius 1 at the origin, ray from (-3, 0, 0) along +x: c = 8, b = -3, root = 1, q = 4, so t =
    // 2. A start on the surface has c = 0 and hits at distance 0; the test on q avoids 0 / 0 when
    // such a ray only grazes.
    const float t = q > 0.0f ? std::max(0.0f, c / q) : 0.0f;
    if (t > maxDistance) return false;
    hit.distance = t;
    // The hit point from the centre, f - root * d, without subtracting two long vectors.
    const glm::vec3 n = t > 0.0f ? f - root * d : m;
    const float len = glm::length(n);
    // A sphere of zero radius has no surface direction, so the normal faces back along the ray.
    hit.normal = len > Tiny ? n / len : -d;
    return true;
}

bool RayBox(const WorldShape& box, glm::vec3 o, glm::vec3 d, float maxDistance, ShapeRayHit& hit) {
    const glm::vec3 lo = ToBoxLocal(box, o);
    const glm::vec3 ld = glm::transpose(box.axes) * d;
    const glm::vec3& h = box.halfExtents;
    // Strict comparisons: a start exactly on a face is not inside and may still hit at distance 0
    // when the ray heads inwards.
    if (std::abs(lo.x) < h.x && std::abs(lo.y) < h.y && std::abs(lo.z) < h.z) return false;

    float tmin = -std::numeric_limits<float>::infinity();
    // tmin collects the latest entry into the three slabs and tmax the earliest exit. Starting
    // tmax at the length limit makes an entry beyond it fail the same tmin > tmax check.
    float tmax = maxDistance;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: a start outside them can never enter, and one between
        // them puts no limit on t.
        if (std::abs(ld[i]) < Tiny) {
            if (std::abs(lo[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - lo[i]) / ld[i];
        float t2 = (h[i] - lo[i]) / ld[i];
        float s = -1.0f;  // entering through the face on the negative side
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // With h = (1, 1, 1), a local start of (-3, 0, 0) and direction +x, t1 = 2 and t2 = 4: the
        // hit is at 2 with the normal along -x. On a tie, as at an edge, the lower axis keeps the
        // normal.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative entry lies behind the origin, as for a start on the far face heading out. The
    // axis stays -1 only if no direction component was usable.
    if (axis < 0 || tmin < 0.0f) return false;
    hit.distance = tmin;
    hit.normal = box.axes[axis] * sign;
    return true;
}

bool RayCapsule(const WorldShape& cap, glm::vec3 o, glm::vec3 d, float maxDistance,
                ShapeRayHit& hit) {
    const float r = cap.radius;
    if (PointSegmentDistanceSquared(o, cap.a, cap.b) < r * r) return false;  // starts inside
    bool found = false;
    ShapeRayHit best;
    best.distance = maxDistance;
    auto consider = [&](const ShapeRayHit& h) {
        if (h.distance <= best.distance) {
            best = h;
            found = true;
        }
    };

    const glm::vec3 ab = cap.b - cap.a;
    const float dd = glm::dot(ab, ab);
    if (dd > Tiny) {
        // The infinite cylinder around the segment, kept where it lies between the ends: a
        // circle in the plane across the axis. As for a sphere, the textbook b * b - a * c
        // cancels to noise far away (a ray passing 0.2257 from the core of a capsule of radius
        // 0.2256, 42 away, came out a hit); measured at the closest approach it does not.
        const float len = std::sqrt(dd);
        const glm::vec3 axis = ab / len;
        const glm::vec3 ao = o - cap.a;
        const float along = glm::dot(ao, axis), alongD = glm::dot(d, axis);
        const glm::vec3 po = ao - axis * along;  // origin and direction across the axis
        const glm::vec3 pd = d - axis * alongD;
        const float qa = glm::dot(pd, pd);
        if (qa > Tiny) {
            const float b = glm::dot(po, pd);
            const glm::vec3 f = po - pd * (b / qa);  // from the axis to the closest approach
            const float disc = r * r - glm::dot(f, f);
            const float c = glm::dot(po, po) - r * r;
            if (disc >= 0.0f && c >= 0.0f && b < 0.0f) {
                const float root = std::sqrt(disc * qa);
                // The near root as c / q, with q = -b + root a sum of terms not negative.
                const float t = c / (-b + root);
                const float s = (along + t * alongD) / len;
                if (s >= 0.0f && s <= 1.0f) {
                    const glm::vec3 w = f - pd * (root / qa);  // the hit from the axis
                    const float wl = glm::length(w);
                    consider({t, wl > Tiny ? w / wl : -d});
                }
            }
        }
    }
    ShapeRayHit end;
    if (RaySphere(cap.a, r, o, d, best.distance, end)) consider(end);
    if (dd > Tiny && RaySphere(cap.b, r, o, d, best.distance, end)) consider(end);
    if (found) hit = best;
    return found;
}

}  // namespace

// --- distances ------------------------------------------------------------------------------

float SegmentSegmentDistanceSquared(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1) {
    // Finds the closest points p0 + s * d1 and q0 + t * d2 with s and t held in 0..1. Segments of
    // almost no length take their own branches, so a and e are never divisors near zero.
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= Tiny && e <= Tiny) return glm::dot(r, r);
    if (a <= Tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= Tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;  // zero for parallel segments: any s will do
            // The threshold scales with a * e because denom is that product times the squared sine
            // of the angle, so the parallel test does not depend on the segments' lengths.
            s = denom > Tiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, the earlier s is no longer the best and is solved again
            // for that end. From (0, 0, 0)-(4, 0, 0) to (1, 2, 0)-(1, 5, 0), t comes out at -0.67,
            // becomes 0, and s = 0.25 gives a squared distance of 4.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(diff, diff);
}

float SegmentBoxDistanceSquared(glm::vec3 p0, glm::vec3 p1, const WorldShape& box) {
    // The squared distance along the segment is convex and, between the parameters where the
    // segment crosses a face plane, a plain quadratic: minimise each piece exactly.
    const glm::vec3 a = ToBoxLocal(box, p0);
    const glm::vec3 d = ToBoxLocal(box, p1) - a;
    const glm::vec3& h = box.halfExtents;
    // Room for the two ends plus at most two plane crossings on each of three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) <= Tiny) continue;
        for (const float plane : {-h[i], h[i]}) {
            const float t = (plane - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    std::sort(ts, ts + n);
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        // No face plane is crossed inside a piece, so its midpoint tells which side of every face
        // the whole piece lies on.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + mid * d[i];
            float offset;
            if (x > h[i])
                offset = a[i] - h[i];
            else if (x < -h[i])
                offset = a[i] + h[i];
            else
                continue;
            qa += d[i] * d[i];
            qb += 2.0f * offset * d[i];
        }
        // For h = (1, 1, 1) and a segment from (-3, 2, 0) to (3, 2, 0), the first piece is 0..1/3
        // with qa = 36 and qb = -24, so t = 1/3 and the squared distance is 1. With qa near zero
        // the distance hardly changes along the piece, and its start will do.
        const float t = qa > Tiny ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        best = std::min(best, PointBoxDistanceSquaredLocal(a + d * t, h));
        if (best == 0.0f) break;
    }
    return best;
}

// --- overlap --------------------------------------------------------------------------------

bool ShapesOverlap(const WorldShape& first, const WorldShape& second) {
    if (Precedes(second, first)) return ShapesOverlap(second, first);
    if (first.kind == ShapeKind::Box && second.kind == ShapeKind::Box) return BoxBox(first, second);
    glm::vec3 a0(0.0f), a1(0.0f), b0(0.0f), b1(0.0f);  // a box leaves its pair unset
    const bool firstRound = SphereLike(first, a0, a1);
    const bool secondRound = SphereLike(second, b0, b1);
    if (firstRound && secondRound) {
        const float r = first.radius + second.radius;
        return SegmentSegmentDistanceSquared(a0, a1, b0, b1) <= r * r;
    }
    // One box and one sphere or capsule (a sphere is a capsule of zero length).
    const WorldShape& box = firstRound ? second : first;
    const WorldShape& round = firstRound ? first : second;
    const glm::vec3 p0 = firstRound ? a0 : b0;
    const glm::vec3 p1 = firstRound ? a1 : b1;
    const float r2 = round.radius * round.radius;
    if (round.kind == ShapeKind::Sphere)
        return PointBoxDistanceSquaredLocal(ToBoxLocal(box, p0), box.halfExtents) <= r2;
    return SegmentBoxDistanceSquared(p0, p1, box) <= r2;
}

// --- rays -----------------------------------------------------------------------------------

bool RayShape(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
              ShapeRayHit& hit) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, origin, direction, maxDistance, hit);
        case ShapeKind::Sphere:
            return RaySphere(shape.center, shape.radius, origin, direction, maxDistance, hit);
        case ShapeKind::Capsule:
            return RayCapsule(shape, origin, direction, maxDistance, hit);
    }
    return false;
}

}  // namespace Engine
