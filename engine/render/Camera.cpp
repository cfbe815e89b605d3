/*
 * Keeps track of the enabled cameras, puts them in drawing order and converts points between
 * world, viewport and screen. Cameras join the world's list on enable and leave it on disable or
 * destruction; AllCameras and Main order that list by the same comparison. World to screen goes
 * through the view and projection matrices, while the way back scales a camera-space direction
 * built from field of view and aspect. Both ways clamp the field of view alike and must stay in
 * step.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace Engine {
namespace {

// The drawing order of the current world's cameras, kept so that frames do not allocate.
struct DrawingOrder {
    std::vector<Camera*> cameras;
};

}  // namespace

Camera::~Camera() {
    EnabledList<Camera>::Leave(_listSlot);
}

void Camera::OnEnable() {
    // Each enable takes a new number, so a camera switched off and on again moves behind the
    // others of its depth.
    _enableSequence = EnabledList<Camera>::NextEnableSequence();
    EnabledList<Camera>::Join(*this, _listSlot);
}

void Camera::OnDisable() {
    EnabledList<Camera>::Leave(_listSlot);
}

const std::vector<Camera*>& Camera::AllCameras() {
    const std::vector<Camera*>& enabled = EnabledList<Camera>::Listed();
    // Without a world the list is empty, so this return also keeps World::Current from being
    // reached.
    if (enabled.empty()) return enabled;
    std::vector<Camera*>& sorted = World::Current().Part<DrawingOrder>().cameras;
    // Sorts a copy, because each camera's _listSlot is its index in the shared list.
    sorted.assign(enabled.begin(), enabled.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const Camera* a, const Camera* b) { return DrawnBefore(*a, *b); });
    return sorted;
}

// A single pass that leaves the vector returned by AllCameras untouched.
Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : EnabledList<Camera>::Listed())
        if (!best || DrawnBefore(*c, *best)) best = c;
    return best;
}

bool Camera::DrawnBefore(const Camera& a, const Camera& b) {
    return a.depth != b.depth ? a.depth < b.depth : a._enableSequence < b._enableSequence;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight()));
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our world looks along +z; GL's view space along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Keeps 0 < near < far, which the projection needs: near 0.3 with far 0.1 gives a far plane of
    // 0.3003.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), Aspect(),
                            nearPlane, farPlane);
}

bool Camera::DrawsLayer(int layer) const {
    // The range test comes first, as shifting a 32-bit value by a negative count or by 32 or more
    // is undefined.
    return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * eye;
    // w is 0 for a point level with the camera; the tiny divisor avoids dividing by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

namespace {
// The direction in camera space (x right, y up, z forward) through a viewport point, with z 1.
glm::vec3 ViewportDirection(const Camera& camera, glm::vec2 viewport) {
    // Half the view's height at distance 1: about 0.577 for 60 degrees.
    const float tanHalf =
        std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    return {ndc.x * tanHalf * camera.Aspect(), ndc.y * tanHalf, 1.0f};
}
}  // namespace

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec2 viewport{screen.x / PixelWidth(), screen.y / PixelHeight()};
    const Transform& t = GetTransform();
    // The direction has z 1, so screen.z is depth along the camera's forward, not length along the
    // slanted ray.
    return t.Position() + t.Rotation() * (ViewportDirection(*this, viewport) * screen.z);
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = ViewportDirection(*this, viewport);
    return {t.Position() + t.Rotation() * (local * nearClipPlane),
            glm::normalize(t.Rotation() * local)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay({screen.x / PixelWidth(), screen.y / PixelHeight()});
}

}  // namespace Engine
