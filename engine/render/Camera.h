// Cameras: perspective views of the scene, drawn in order of depth. A component; the scene
// object's transform places it (its forward, +z, is the view direction; scale is ignored).
// The projection math works headless: it uses the Screen's size, so taps can be cast
// through a camera in headless tests as in a window.
//
// Screen points are in pixels, origin at the bottom-left corner, y up. The z of a screen
// point is the distance in world units in front of the camera.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/EnabledList.h"

namespace Engine {

enum class ClearFlags {
    SolidColor,  // clear to backgroundColor, then draw
    DepthOnly,   // draw over the cameras before, in front of everything they drew
    Nothing,     // draw over the cameras before, sharing their depth
};

class Camera : public Component {
public:
    // --- fields (scene-set) -----------------------------------------------------------------
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float depth = 0.0f;                       // drawing order: lower first
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: objects on layer n are drawn

    ~Camera() override;

    // --- lookup -----------------------------------------------------------------------------
    // The current world's active, enabled cameras in drawing order (depth, then the order
    // they were enabled); none without a world. Transient: valid until the next call.
    static const std::vector<Camera*>& AllCameras();
    // The first of AllCameras, or none.
    static Camera* Main();

    // --- projection -------------------------------------------------------------------------
    int PixelWidth() const;  // the Screen's size
    int PixelHeight() const;
    float Aspect() const;
    // World to the view space of GL (the camera looking along -z).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    bool DrawsLayer(int layer) const;

    // --- conversions ------------------------------------------------------------------------
    // x, y in screen pixels; z the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // x, y in 0..1 over the screen; z as above.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // The world point at screen position x, y and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // From the near plane through the screen point, direction of unit length.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<Camera>;
    static bool DrawnBefore(const Camera& a, const Camera& b);  // depth, then enable order
    std::size_t _listSlot = EnabledList<Camera>::None;
    std::uint64_t _enableSequence = 0;  // in the order of this world's enables
};

template <>
struct EnumNames<ClearFlags> {
    static constexpr std::pair<ClearFlags, const char*> values[] = {
        {ClearFlags::SolidColor, "SolidColor"},
        {ClearFlags::DepthOnly, "DepthOnly"},
        {ClearFlags::Nothing, "Nothing"}};
};

}  // namespace Engine
