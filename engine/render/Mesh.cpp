/*
 * Checks geometry before replacing it, then derives the bounds and the faceted flag from the new
 * data. The id is fixed at construction and announced on destruction; the version counts
 * successful Sets.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>
#include <string>

#include "engine/render/GpuResources.h"

namespace Engine {

Mesh::Mesh() : _id(GpuResources::NextId()) {}

// Once the delegated constructor has finished, the destructor runs even if Set throws, so the id
// drawn is still announced as released.
Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) : Mesh() {
    Set(std::move(vertices), std::move(indices));
}

Mesh::~Mesh() {
    GpuResources::MeshReleased(_id);
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh: " + std::to_string(indices.size()) +
                                    " indices do not form triangles");
    for (std::uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument("mesh: index " + std::to_string(i) + " names no vertex (" +
                                        std::to_string(vertices.size()) + " vertices)");
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    if (_vertices.empty()) {
        _bounds = {};
    } else {
        glm::vec3 lo = _vertices.front().position, hi = lo;
        for (const Vertex& v : _vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // For example, x from -1 to 3 gives centre 1 and half size 2.
        _bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    _faceted = !_indices.empty();
    for (std::size_t t = 0; _faceted && t < _indices.size(); t += 3) {
        const Vertex* v[3] = {&_vertices[_indices[t]], &_vertices[_indices[t + 1]],
                              &_vertices[_indices[t + 2]]};
        const glm::vec3 face =
            glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        const float area = glm::length(face);
        if (area == 0.0f) continue;  // a degenerate triangle shows nothing
        for (const Vertex* corner : v) {
            const float length = glm::length(corner->normal);
            // Tests the cosine between normal and face without dividing: below 0.9999, about 0.8
            // degrees apart, the mesh is not faceted. The negated comparison also catches zero and
            // NaN normals.
            if (!(length > 0.0f) || glm::dot(corner->normal, face) < 0.9999f * length * area)
                _faceted = false;
        }
    }
    ++_version;
}

}  // namespace Engine
