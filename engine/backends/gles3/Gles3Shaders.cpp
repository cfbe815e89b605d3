#include "engine/backends/gles3/Gles3Shaders.h"

namespace Engine::Gles3Shaders {

// Lit per vertex: a software rasteriser spends most of a frame on fragments, so they only
// take the colour. Faceted meshes (every vertex carries its face's normal) look the same lit
// per vertex as per fragment; the renderer hands smooth meshes that are to look flat to the
// flat program below.
const char* const SceneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normalMatrix;
layout(location = 10) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform bool u_lit;
out vec4 v_color;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    vec3 rgb = a_color.rgb;
    if (u_lit) {
        vec3 n = normalize(a_normalMatrix * a_normal);
        rgb *= u_ambient + u_lightColor * max(dot(n, -u_lightDirection), 0.0);
    }
    v_color = vec4(rgb, a_color.a);
    gl_Position = u_viewProjection * world;
}
)";

const char* const SceneFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

// Flat shading of a smooth mesh: each triangle's own normal from the screen-space derivatives
// of the world position, turned towards the camera (their sign depends on the view's
// handedness). Always lit.
const char* const FlatVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_model;
layout(location = 10) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec4 v_color;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

const char* const FlatFragment = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_cameraPosition;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    if (dot(n, u_cameraPosition - v_world) < 0.0) n = -n;
    vec3 light = u_ambient + u_lightColor * max(dot(n, -u_lightDirection), 0.0);
    o_color = vec4(v_color.rgb * light, v_color.a);
}
)";

// Texture rows are uploaded top row first, so GL's t runs down the picture: flip v.
const char* const UiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// u_alphaOnly: the texture holds coverage in its red channel (white with that alpha).
const char* const UiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform bool u_alphaOnly;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (u_alphaOnly) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = v_color * t;
}
)";

}  // namespace Engine::Gles3Shaders
