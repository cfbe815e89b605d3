// Triangle meshes: vertices (position, normal, texture coordinate) and index triples, in the
// object's local space. A mesh owns its data; renderers share meshes through shared_ptr.
// Changing the geometry bumps Version(), and backends upload it again before drawing.
//
// Winding: the front face of triangle (a, b, c) is the side that cross(b - a, c - a) points
// to; back faces are not drawn.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// An axis-aligned box: centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
};

class Mesh {
public:
    Mesh();
    // See Set.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replaces the geometry. Throws std::invalid_argument when the index count is not a
    // multiple of three or an index names no vertex (the mesh is then unchanged).
    void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    const Bounds& GetBounds() const { return _bounds; }
    // Every triangle's vertices carry its own face normal (a box's sides, say): the mesh
    // looks the same shaded smooth or flat.
    bool IsFaceted() const { return _faceted; }

    std::uint64_t Id() const { return _id; }
    std::uint32_t Version() const { return _version; }

private:
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
    bool _faceted = false;
    std::uint64_t _id;
    std::uint32_t _version = 0;
};

}  // namespace Engine
