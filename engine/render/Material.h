// Materials: how a mesh renderer colours its mesh. A plain value held by each renderer.
// Lighting is one directional light plus ambient (see Light); unlit materials show their
// colour as it is. In scene files a material is an object:
//   "material": {"color": "#D03030", "shading": "Flat", "lit": true}
// where every key is optional and keeps its current value when left out.
#pragma once

#include "engine/core/Color.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

enum class Shading {
    Smooth,  // normals interpolated across each triangle
    Flat,    // one normal per triangle: faceted look
};

struct Material {
    Color color = Color::White();  // alpha below 1 blends over what is behind
    Shading shading = Shading::Smooth;
    bool lit = true;
    friend bool operator==(const Material&, const Material&) = default;

    bool IsTransparent() const { return color.a < 1.0f; }
};

template <>
struct EnumNames<Shading> {
    static constexpr std::pair<Shading, const char*> values[] = {{Shading::Smooth, "Smooth"},
                                                                 {Shading::Flat, "Flat"}};
};

template <>
struct FieldCodec<Material> {
    static void Read(const nlohmann::json& j, Material& out, FieldReader& reader);
    static bool ReadPlain(const JsonValue& j, Material& out, FieldReader& reader);
};

}  // namespace Engine
