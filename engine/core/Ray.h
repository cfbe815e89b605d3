// A half-line in world space, what physics ray casts take. Screen ray casts start at a camera
// and pass through a screen point. A plain value; Camera makes them with a unit direction.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
