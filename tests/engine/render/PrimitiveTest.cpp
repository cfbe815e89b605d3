// Mesh primitives at every level of detail: documented sizes, front faces outward, normals
// that match the faces, and closed solids (no cracks a camera could see through).
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/render/Primitives.h"

namespace {

using Engine::Mesh;
using Engine::Primitives;
using Engine::PrimitiveType;

struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    glm::vec3 extents;
    bool solid;    // closed, with an inside
    bool faceted;  // every corner carries its face's normal: flat and smooth look the same
    friend void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }
};

class Primitive : public testing::TestWithParam<PrimitiveCase> {
protected:
    // Runs the check on each level's mesh, naming the level in failures.
    template <class Check>
    void ForEachDetail(Check check) {
        for (int detail = 0; detail < Primitives::DetailLevels; ++detail) {
            SCOPED_TRACE(std::string(GetParam().name) + " detail " + std::to_string(detail));
            check(*Primitives::Get(GetParam().type, detail));
        }
    }
};

TEST_P(Primitive, HasItsDocumentedSize) {
    ForEachDetail([&](const Mesh& mesh) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.GetBounds().extents[axis], GetParam().extents[axis], 1e-4f)
                << "axis " << axis;
            EXPECT_NEAR(mesh.GetBounds().center[axis], 0.0f, 1e-4f);
        }
    });
}

TEST_P(Primitive, FrontFacesPointOutAndAgreeWithNormals) {
    const bool solid = GetParam().solid;
    ForEachDetail([&](const Mesh& mesh) {
        ASSERT_GT(mesh.TriangleCount(), 0u);
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position,
                            c = v[idx[t + 2]].position;
            const glm::vec3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t / 3 << " has no area";
            // Flat primitives face along their normal; solids away from their middle.
            const glm::vec3 outward = solid ? (a + b + c) / 3.0f : v[idx[t]].normal;
            EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << t / 3 << " faces inwards";
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 n = v[idx[t + k]].normal;
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
                EXPECT_GT(glm::dot(n, face), 0.0f) << "a normal disagrees with triangle " << t / 3;
            }
        }
    });
}

class SolidPrimitive : public Primitive {};

// Every edge of a closed surface is shared by exactly two triangles, once in each direction.
// Seams repeat vertices (for texture coordinates), so edges are compared by position.
// The renderer draws faceted meshes the cheap way even where flat shading is asked for.
TEST_P(Primitive, IsFacetedExactlyWhenItsCornersCarryTheirFacesNormals) {
    ForEachDetail([&](const Mesh& mesh) { EXPECT_EQ(mesh.IsFaceted(), GetParam().faceted); });
}

TEST_P(SolidPrimitive, IsClosed) {
    ForEachDetail([&](const Mesh& mesh) {
        using Key = std::tuple<long, long, long>;
        const auto key = [](glm::vec3 p) {
            const glm::vec3 q = glm::round(p * 1e4f);
            return Key{static_cast<long>(q.x), static_cast<long>(q.y), static_cast<long>(q.z)};
        };
        std::map<std::pair<Key, Key>, int> directed;
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        for (std::size_t t = 0; t < idx.size(); t += 3)
            for (int k = 0; k < 3; ++k)
                ++directed[{key(v[idx[t + k]].position), key(v[idx[t + (k + 1) % 3]].position)}];
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << "an edge is used twice in one direction";
            EXPECT_TRUE(directed.count({edge.second, edge.first})) << "an open edge";
        }
    });
}

const PrimitiveCase Solids[] = {
    {"Box", PrimitiveType::Box, {0.5f, 0.5f, 0.5f}, true, true},
    {"Sphere", PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, true, false},
    {"Capsule", PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, true, false},
    {"Cylinder", PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, true, false}};
const PrimitiveCase Flats[] = {{"Plane", PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}, false, true},
                               {"Quad", PrimitiveType::Quad, {0.5f, 0.5f, 0.0f}, false, true}};
const auto CaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Solids, Primitive, testing::ValuesIn(Solids), CaseName);
INSTANTIATE_TEST_SUITE_P(Flats, Primitive, testing::ValuesIn(Flats), CaseName);
INSTANTIATE_TEST_SUITE_P(Solids, SolidPrimitive, testing::ValuesIn(Solids), CaseName);

TEST(Primitives, FlatOnesFaceTheDocumentedWay) {
    EXPECT_EQ(Primitives::Get(PrimitiveType::Plane)->Vertices()[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(Primitives::Get(PrimitiveType::Quad)->Vertices()[0].normal, glm::vec3(0, 0, -1));
}

TEST(Primitives, SharedMeshesAreMadeOnceAndCoarserLevelsHaveFewerTriangles) {
    EXPECT_EQ(Primitives::Get(PrimitiveType::Sphere), Primitives::Get(PrimitiveType::Sphere));
    EXPECT_NE(Primitives::Make(PrimitiveType::Sphere), Primitives::Get(PrimitiveType::Sphere));
    EXPECT_EQ(Primitives::Get(PrimitiveType::Box, 2), Primitives::Get(PrimitiveType::Box, 0));
    for (PrimitiveType round :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder})
        for (int d = 1; d < Primitives::DetailLevels; ++d)
            EXPECT_LT(Primitives::Get(round, d)->TriangleCount(),
                      Primitives::Get(round, d - 1)->TriangleCount());
}

TEST(Mesh, RefusesIndicesThatFormNoTrianglesAndKeepsItsGeometry) {
    Mesh mesh({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 2});
    const std::uint32_t version = mesh.Version();
    EXPECT_THROW(mesh.Set({{{0, 0, 0}}, {{1, 0, 0}}}, {0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.Set({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 3}),
                 std::invalid_argument);
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    EXPECT_EQ(mesh.Version(), version);
    EXPECT_NEAR(mesh.GetBounds().extents.x, 0.5f, 1e-6f);

    mesh.Set({{{0, 0, 0}}, {{4, 0, 0}}, {{0, 2, 0}}}, {0, 2, 1});
    EXPECT_GT(mesh.Version(), version);  // backends upload again
    EXPECT_NEAR(mesh.GetBounds().center.x, 2.0f, 1e-6f);
}

TEST(Mesh, TwoFacesSharingTheirCornersAreNotFaceted) {
    // A roof: two triangles at right angles whose shared edge has one normal between them.
    const glm::vec3 between = glm::normalize(glm::vec3(0, 1, 1));
    Mesh roof({{{0, 0, 0}, between},
               {{1, 0, 0}, between},
               {{0, 0, 1}, {0, 1, 0}},
               {{0, -1, 0}, {0, 0, -1}}},
              {0, 2, 1, 0, 1, 3});
    EXPECT_FALSE(roof.IsFaceted());
    // The same faces with corners of their own are.
    Mesh split({{{0, 0, 0}, {0, 1, 0}},
                {{0, 0, 1}, {0, 1, 0}},
                {{1, 0, 0}, {0, 1, 0}},
                {{0, 0, 0}, {0, 0, -1}},
                {{1, 0, 0}, {0, 0, -1}},
                {{0, -1, 0}, {0, 0, -1}}},
               {0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(split.IsFaceted());
}

}  // namespace
