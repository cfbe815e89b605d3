// Picking: what lies under a screen point, through a camera, in the collision world. The one
// module that knows both the renderer's camera and physics; physics itself takes rays only.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace Engine {

class Camera;

class Picking {
public:
    // From the camera through a screen point (pixels, origin bottom-left): unlimited length,
    // every layer but the ignore-ray-cast one, triggers by the global setting
    // (Physics::QueriesHitTriggers). False (hit untouched) on a miss.
    static bool ScreenRaycast(const Camera& camera, glm::vec2 screenPoint, RaycastHit& hit);
};

}  // namespace Engine
