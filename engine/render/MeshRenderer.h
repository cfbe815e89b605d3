// Mesh renderers: draw a mesh with a material at their object's transform, for every
// camera whose culling mask holds the object's layer. A component; it shares its mesh (a
// primitive by default, or one set in code) and owns its material.
//
// Scene file: {"type": "Engine.MeshRenderer", "primitive": "Sphere",
//              "material": {"color": "#3070E0", "shading": "Smooth"}}
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace Engine {

class MeshRenderer : public Component {
public:
    // --- fields (scene-set) -----------------------------------------------------------------
    PrimitiveType primitive = PrimitiveType::Box;  // drawn while no mesh is set in code
    Material material;

    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type, Material m = {}) : primitive(type), material(m) {}
    ~MeshRenderer() override;

    // --- mesh -------------------------------------------------------------------------------
    // A mesh of the renderer's own instead of the primitive; nullptr goes back to the primitive.
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    const Mesh& GetMesh() const { return _mesh ? *_mesh : *Primitives::Get(primitive); }
    // True while drawing the primitive (no mesh of its own).
    bool DrawsPrimitive() const { return !_mesh; }

    // The current world's renderers that are active and enabled, in no particular order;
    // none without a world (transient: the list changes as renderers are enabled and
    // disabled).
    static const std::vector<MeshRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<MeshRenderer>;
    std::shared_ptr<const Mesh> _mesh;
    std::size_t _listSlot = EnabledList<MeshRenderer>::None;
};

template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::pair<PrimitiveType, const char*> values[] = {
        {PrimitiveType::Box, "Box"},         {PrimitiveType::Sphere, "Sphere"},
        {PrimitiveType::Capsule, "Capsule"}, {PrimitiveType::Cylinder, "Cylinder"},
        {PrimitiveType::Plane, "Plane"},     {PrimitiveType::Quad, "Quad"}};
};

}  // namespace Engine
