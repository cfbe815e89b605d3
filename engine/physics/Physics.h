// Physics queries for game code: ray casts into the collision world and the global setting
// that decides whether queries hit triggers. Screen ray casts through a camera are in
// engine/picking (Picking::ScreenRaycast), which knows both the camera and physics.
// Queries bring the collision world up to date with the transforms first, so they see
// objects where they are now, not where the last physics step left them. Main thread only.
#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// Whether a query hits triggers: as the global setting says, never, or always.
enum class TriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    // --- layers -----------------------------------------------------------------------------
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    // Every layer but the one reserved for objects that ignore ray casts.
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();

    // --- global setting ---------------------------------------------------------------------
    // Whether queries hit trigger volumes (on by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // --- ray casts --------------------------------------------------------------------------
    // The nearest collider the ray enters within maxDistance, on a layer of layerMask.
    // A ray never hits a collider it starts inside. False (hit untouched) on a miss.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Unlimited,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        TriggerInteraction triggers = TriggerInteraction::UseGlobal);
};

}  // namespace Engine
