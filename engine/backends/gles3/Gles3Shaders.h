// Shader sources of the GLES 3 backend (GLSL ES 3.00) and the attribute slots they use.
#pragma once

namespace Engine::Gles3Shaders {

// Scene: per vertex position, normal; per instance model matrix, normal matrix, colour.
enum SceneAttribute : unsigned {
    Position = 0,
    Normal = 1,
    Model = 3,         // 3..6, one column each
    NormalMatrix = 7,  // 7..9
    InstanceColor = 10,
};
// Lit per vertex (smooth meshes, and faceted ones however they are shaded), or unlit.
extern const char* const SceneVertex;
extern const char* const SceneFragment;
// Flat shading of smooth meshes, lit per fragment (the same attribute slots).
extern const char* const FlatVertex;
extern const char* const FlatFragment;

// UI: per vertex position (screen pixels), texture coordinate, colour.
enum UiAttribute : unsigned { UiPosition = 0, UiUv = 1, UiColor = 2 };
extern const char* const UiVertex;
extern const char* const UiFragment;

}  // namespace Engine::Gles3Shaders
