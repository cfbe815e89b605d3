/*
 * Maps world points to screen pixels, and screen points back onto an object's plane. The factory
 * used decides the path: in screen space x and y pass straight through, while a camera's space
 * uses its combined matrix, with the inverse computed once for ToLocal. ScreenBounds is built on
 * ToScreen.
 */
#include "engine/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

UiSpace UiSpace::Screen() {
    return {};
}

UiSpace UiSpace::ThroughCamera(const Camera& camera) {
    UiSpace s;
    s._perspective = true;
    s._viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    s._inverse = glm::inverse(s._viewProjection);
    s._screenSize = {static_cast<float>(camera.PixelWidth()),
                     static_cast<float>(camera.PixelHeight())};
    return s;
}

bool UiSpace::ToScreen(glm::vec3 world, glm::vec2& screen) const {
    if (!_perspective) {
        screen = {world.x, world.y};
        return true;
    }
    const glm::vec4 clip = _viewProjection * glm::vec4(world, 1.0f);
    // At or behind the camera's plane the division by w would blow up or mirror the point.
    if (clip.w <= 1e-6f) return false;
    // Example: x / w = 0.5 on a screen 800 wide gives (0.25 + 0.5) * 800 = 600; ToLocal undoes
    // this with 600 / 800 * 2 - 1 = 0.5.
    screen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * _screenSize;
    return true;
}

bool UiSpace::ToLocal(const glm::mat4& m, glm::vec2 screen, glm::vec2& local) const {
    // The ray under the screen point, in world space.
    glm::vec3 from, direction;
    if (!_perspective) {
        from = {screen.x, screen.y, 0.0f};
        direction = {0.0f, 0.0f, 1.0f};
    } else {
        const glm::vec2 ndc = screen / _screenSize * 2.0f - 1.0f;
        const glm::vec4 nearPoint = _inverse * glm::vec4(ndc, -1.0f, 1.0f);
        const glm::vec4 farPoint = _inverse * glm::vec4(ndc, 1.0f, 1.0f);
        from = glm::vec3(nearPoint) / nearPoint.w;
        // Left unnormalized: t below is 0 at the near point and 1 at the far one.
        direction = glm::vec3(farPoint) / farPoint.w - from;
    }
    // Its meeting with the object's plane, solved in the plane's own axes, which need not be
    // unit or square (scaled and rotated panels), so no matrix inverse is needed.
    const glm::vec3 origin(m[3]), u(m[0]), v(m[1]);
    const glm::vec3 normal = glm::cross(u, v);
    const float facing = glm::dot(direction, normal);
    if (std::abs(facing) < 1e-12f) return false;
    const float t = glm::dot(origin - from, normal) / facing;
    const glm::vec3 w = from + direction * t - origin;
    const float uu = glm::dot(u, u), uv = glm::dot(u, v), vv = glm::dot(v, v);
    const float det = uu * vv - uv * uv;
    if (std::abs(det) < 1e-20f) return false;
    const float wu = glm::dot(w, u), wv = glm::dot(w, v);
    // Solves w = a * u + b * v. Example: u = (2,0,0), v = (0,4,0), w = (6,4,0) give det 64, a = 12
    // * 16 / 64 = 3 and b = 16 * 4 / 64 = 1.
    local = {(wu * vv - wv * uv) / det, (wv * uu - wu * uv) / det};
    return true;
}

Rect UiSpace::ScreenBounds(const glm::mat4& m, const Rect& r) const {
    const glm::vec2 corners[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& c : corners) {
        glm::vec2 s;
        // One corner behind the camera gives up the whole bounds for a default Rect.
        if (!ToScreen(glm::vec3(m * glm::vec4(c, 0.0f, 1.0f)), s)) return {};
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::mat4 LocalMatrix(const Transform& t) {
    // Applied right to left: scale, then rotation, then translation.
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

}  // namespace Engine
