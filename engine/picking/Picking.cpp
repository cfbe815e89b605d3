/*
 * Turns a screen point into the camera's ray and passes it to the physics ray cast.
 */
#include "engine/picking/Picking.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Engine {

bool Picking::ScreenRaycast(const Camera& camera, glm::vec2 screenPoint, RaycastHit& hit) {
    return Physics::Raycast(camera.ScreenPointToRay(screenPoint), hit);
}

}  // namespace Engine
