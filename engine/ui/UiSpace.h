// Between a canvas's world space and the screen: a screen-space canvas's world is screen
// pixels; a world-space canvas is seen through a camera. A plain value made by the canvas
// for one drawing or hit-test pass (transient: it copies the camera's matrices).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Rect.h"

namespace Engine {

class Camera;

class UiSpace {
public:
    // Screen space: world x, y are screen pixels.
    static UiSpace Screen();
    // Through a camera, onto a screen of its pixel size.
    static UiSpace ThroughCamera(const Camera& camera);

    bool IsScreenSpace() const { return !_perspective; }

    // Screen pixels of a world point; false behind the camera.
    bool ToScreen(glm::vec3 world, glm::vec2& screen) const;
    // The point of the plane z = 0 of an object (its local-to-world matrix) under a screen
    // point, in the object's local space; false when the plane is edge-on or degenerate.
    bool ToLocal(const glm::mat4& localToWorld, glm::vec2 screen, glm::vec2& local) const;
    // The screen rectangle that holds a local rectangle of the object (for clipping).
    Rect ScreenBounds(const glm::mat4& localToWorld, const Rect& local) const;

private:
    bool _perspective = false;
    glm::mat4 _viewProjection{1.0f};
    glm::mat4 _inverse{1.0f};
    glm::vec2 _screenSize{1.0f};
};

// The local-to-parent matrix of a transform's local position, rotation and scale.
class Transform;
glm::mat4 LocalMatrix(const Transform& transform);

}  // namespace Engine
