/*
 * Ties type and field names, given as strings, to the component classes and their member pointers,
 * so the registry can reach these fields by name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

// The render module's component types.
void RegisterRenderTypes(TypeRegistry& registry) {
    // The names are separate from the C++ members: renaming a member leaves its registered name
    // unchanged, and a new member stays unknown to the registry until it gets a Field call here.
    registry.Register<Camera>("Engine.Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
    registry.Register<Light>("Engine.Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientColor", &Light::ambientColor);
    registry.Register<MeshRenderer>("Engine.MeshRenderer")
        .Field("primitive", &MeshRenderer::primitive)
        .Field("material", &MeshRenderer::material);
}

}  // namespace Engine
