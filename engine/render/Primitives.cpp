/*
 * Builds the primitive meshes from formulas and caches a shared copy per kind and level of detail.
 * The shape functions add vertices to a Builder and name triangles by index; the Builder settles
 * the winding, so they need not care about direction, and Build passes the result to Mesh, which
 * checks it. Spheres and capsules come from the same ring generator. Get fills its cache through
 * Make on first request, and DetailFor turns a size on screen into a level to ask for.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

namespace Engine {
namespace {

// Collects vertices and triangles; each triangle is turned so that its front faces the way
// its vertex normals point, which all primitives here satisfy by shape.
struct Builder {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Indices count up from 0 in call order; the shape functions compute indices from that, so an
    // extra Add in the middle of a grid would shift them.
    std::uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 pa = vertices[a].position, pb = vertices[b].position,
                        pc = vertices[c].position;
        const glm::vec3 face = glm::cross(pb - pa, pc - pa);
        // This is the square of twice the area. At the bottom pole the sine of a float pi is tiny
        // but not zero, so the test needs a threshold rather than a comparison with 0.
        if (glm::dot(face, face) < 1e-14f) return;  // a degenerate sliver at a pole
        const glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // Swapping two corners reverses the cross product, and with it the front face.
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The corners must follow the outline, in either direction, because the split runs along
        // the diagonal from a to c.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Build() {
        // Moves the data out, so this is the last call on a builder.
        return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    }
};

// Rings of a sphere from the top pole to the bottom one. Rings in the upper half are lifted
// by `stretch`, the lower ones lowered, so that a stretch makes a capsule; the equator is
// doubled then, giving the straight part between the caps.
std::shared_ptr<Mesh> MakeRoundBody(float radius, float stretch, int segments, int rings) {
    if (segments < 3 || rings < 2)
        throw std::invalid_argument("a round primitive needs 3 segments and 2 rings");
    Builder b;
    std::vector<int> ringTheta;  // ring index i in 0..rings, equator repeated when stretched
    // Only an even ring count puts a ring exactly on the equator. With 4 rings the list becomes 0,
    // 1, 2, 2, 3, 4: the first 2 is lifted and the second lowered.
    const bool doubled = stretch > 0.0f && rings % 2 == 0;
    for (int i = 0; i <= rings; ++i) {
        ringTheta.push_back(i);
        if (doubled && i == rings / 2) ringTheta.push_back(i);
    }
    const float totalHeight = 2.0f * (radius + stretch);
    // The seam column is stored twice, with u = 0 and u = 1; sharing it would run the texture
    // backwards across the last segment.
    const int columns = segments + 1;
    for (std::size_t r = 0; r < ringTheta.size(); ++r) {
        const float theta = glm::pi<float>() * ringTheta[r] / rings;
        const bool upper =
            doubled ? r <= static_cast<std::size_t>(rings / 2) : ringTheta[r] * 2 < rings;
        const float lift = stretch > 0.0f ? (upper ? stretch : -stretch) : 0.0f;
        for (int s = 0; s < columns; ++s) {
            const float phi = glm::two_pi<float>() * s / segments;
            const glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi)};
            const glm::vec3 p = n * radius + glm::vec3(0.0f, lift, 0.0f);
            // v runs from 0 at the bottom to 1 at the top. With radius 0.5 and stretch 0.5 the
            // total height is 2, so the upper equator ring at y = 0.5 gets v = 0.75.
            b.Add(p, n, {static_cast<float>(s) / segments, 0.5f + p.y / totalHeight});
        }
    }
    for (std::size_t r = 0; r + 1 < ringTheta.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            const auto at = [&](std::size_t ring, int seg) {
                return static_cast<std::uint32_t>(ring * columns + seg);
            };
            // At a pole two of the four corners coincide, so one of the two triangles is dropped
            // by the Builder.
            b.Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
        }
    return b.Build();
}

}  // namespace

std::shared_ptr<Mesh> Primitives::MakeBox(glm::vec3 size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
        {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
    }};
    for (const auto& face : faces) {
        // Named references rather than a structured binding, which lambdas may not capture
        // before C++20 compilers caught up (clang 14).
        const glm::vec3 &n = face[0], &u = face[1], &v = face[2];
        const auto corner = [&](float su, float sv) {
            // The multiplication is per component: for size (2, 4, 6) the first corner of the +x
            // face is (1, -1, -1) * (1, 2, 3) = (1, -2, -3). Faces share no vertices, as each
            // needs its own normal, which makes 24 in all.
            return b.Add((n + u * su + v * sv) * h, n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
        };
        // The order in which the arguments are evaluated is unspecified, but each call returns its
        // own index, so the outline holds either way.
        b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
    return b.Build();
}

std::shared_ptr<Mesh> Primitives::MakeSphere(float radius, int segments, int rings) {
    return MakeRoundBody(radius, 0.0f, segments, rings);
}

std::shared_ptr<Mesh> Primitives::MakeCapsule(float radius, float height, int segments,
                                              int capRings) {
    // The height includes both caps: height 2 with radius 0.5 leaves a stretch of 0.5 each way. A
    // height below the diameter gives 0, a plain sphere.
    const float stretch = std::max(0.0f, height * 0.5f - radius);
    // Doubling keeps the ring count even, which the repeated equator depends on, and at least 2.
    return MakeRoundBody(radius, stretch, segments, std::max(1, capRings) * 2);
}

std::shared_ptr<Mesh> Primitives::MakeCylinder(float radius, float height, int segments) {
    if (segments < 3) throw std::invalid_argument("a cylinder needs 3 segments");
    Builder b;
    const float h = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float phi = glm::two_pi<float>() * s / segments;
        const glm::vec3 n{std::cos(phi), 0.0f, std::sin(phi)};
        const float u = static_cast<float>(s) / segments;
        // Vertices go in pairs, bottom then top, so column s owns indices 2s and 2s + 1.
        b.Add(n * radius + glm::vec3(0, -h, 0), n, {u, 0.0f});
        b.Add(n * radius + glm::vec3(0, h, 0), n, {u, 1.0f});
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = static_cast<std::uint32_t>(s * 2);
        b.Quad(i, i + 1, i + 3, i + 2);
    }
    // The caps repeat the rim positions with vertical normals, which keeps the edge sharp under
    // smooth shading.
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 n{0.0f, side, 0.0f};
        const std::uint32_t centre = b.Add(n * h, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(b.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float phi = glm::two_pi<float>() * s / segments;
            const glm::vec3 dir{std::cos(phi), 0.0f, std::sin(phi)};
            b.Add(dir * radius + n * h, n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        }
        // The rim also has its seam vertex twice, so first + s + 1 needs no wrap on the last
        // segment. Both caps use the same order and the Builder turns one of them.
        for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1);
    }
    return b.Build();
}

std::shared_ptr<Mesh> Primitives::MakePlane(float size, int cells) {
    if (cells < 1) throw std::invalid_argument("a plane needs at least one cell");
    Builder b;
    const glm::vec3 up{0, 1, 0};
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            // The same fractions place the vertex: at size 10, x = 0 lands on -5 and x = cells on
            // 5.
            const glm::vec2 uv{static_cast<float>(x) / cells, static_cast<float>(z) / cells};
            b.Add({(uv.x - 0.5f) * size, 0.0f, (uv.y - 0.5f) * size}, up, uv);
        }
    // A row has one vertex more than it has cells, so 10 cells a side take 121 vertices.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    return b.Build();
}

std::shared_ptr<Mesh> Primitives::MakeQuad(float size) {
    Builder b;
    const glm::vec3 n{0, 0, -1};
    const float h = size * 0.5f;
    b.Quad(b.Add({-h, -h, 0}, n, {0, 0}), b.Add({h, -h, 0}, n, {1, 0}), b.Add({h, h, 0}, n, {1, 1}),
           b.Add({-h, h, 0}, n, {0, 1}));
    return b.Build();
}

std::shared_ptr<Mesh> Primitives::Make(PrimitiveType type, int detail) {
    // Segments around at each level, multiples of four so that the outline reaches the full
    // size on both axes; rings follow at half.
    static constexpr int Segments[DetailLevels] = {24, 16, 12};
    // Levels out of range fall back to the nearest one instead of failing.
    const int around = Segments[std::clamp(detail, 0, DetailLevels - 1)];
    switch (type) {
        case PrimitiveType::Box:
            return MakeBox();
        case PrimitiveType::Sphere:
            return MakeSphere(0.5f, around, around / 2);
        case PrimitiveType::Capsule:
            // A quarter of the segments per cap gives 6, 4 or 3 cap rings, the same angular
            // spacing as the sphere's.
            return MakeCapsule(0.5f, 2.0f, around, std::max(2, around / 4));
        case PrimitiveType::Cylinder:
            return MakeCylinder(0.5f, 2.0f, around);
        case PrimitiveType::Plane:
            return MakePlane();
        case PrimitiveType::Quad:
            return MakeQuad();
    }
    throw std::invalid_argument("unknown primitive type");
}

const std::shared_ptr<const Mesh>& Primitives::Get(PrimitiveType type, int detail) {
    // Indexed by the enum value, so a new kind needs a larger array; at() throws for a value
    // beyond it. Filled slots are not replaced, which keeps returned references valid.
    static std::array<std::array<std::shared_ptr<const Mesh>, DetailLevels>, 6> shared;
    const bool round = type == PrimitiveType::Sphere || type == PrimitiveType::Capsule ||
                       type == PrimitiveType::Cylinder;
    // Flat-sided kinds use slot 0 whatever the level, so they are built once.
    auto& slot = shared.at(
        static_cast<std::size_t>(type))[round ? std::clamp(detail, 0, DetailLevels - 1) : 0];
    if (!slot) slot = Make(type, detail);
    return slot;
}

int Primitives::DetailFor(float pixelRadius) {
    // Below these radii a coarser outline is no longer visible as corners.
    if (pixelRadius >= 48.0f) return 0;
    // A radius of 20 pixels gets level 1, which is 16 segments around.
    if (pixelRadius >= 16.0f) return 1;
    // NaN fails both comparisons and ends up here too.
    return 2;
}

}  // namespace Engine
