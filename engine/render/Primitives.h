// Mesh primitives made in code. Sizes, all centred on the local origin:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along y (hemispherical ends)
//   Cylinder  diameter 1, height 2 along y (flat caps)
//   Plane     10 x 10 in the x-z plane, facing +y
//   Quad      1 x 1 in the x-y plane, facing -z (towards a camera that looks along +z)
// Get() hands out shared, unchanging meshes per kind, in levels of detail for round kinds (the
// renderer draws small ones coarser); the Make functions build new meshes that the caller
// owns and may change.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace Engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class Primitives {
public:
    // Levels of detail: 0 is the finest. Boxes, planes and quads look the same at every level.
    static constexpr int DetailLevels = 3;
    // The shared mesh of a kind, made on first use and kept for the process.
    static const std::shared_ptr<const Mesh>& Get(PrimitiveType type, int detail = 0);
    // The level that looks smooth for an object whose radius covers this many screen pixels.
    static int DetailFor(float pixelRadius);

    static std::shared_ptr<Mesh> Make(PrimitiveType type, int detail = 0);
    static std::shared_ptr<Mesh> MakeBox(glm::vec3 size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 24, int rings = 12);
    static std::shared_ptr<Mesh> MakeCapsule(float radius = 0.5f, float height = 2.0f,
                                             int segments = 24, int capRings = 6);
    static std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 2.0f,
                                              int segments = 24);
    static std::shared_ptr<Mesh> MakePlane(float size = 10.0f, int cells = 10);
    static std::shared_ptr<Mesh> MakeQuad(float size = 1.0f);
};

}  // namespace Engine
