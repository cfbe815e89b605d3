// What the renderer hands its backend for one frame: the frame's sizes, then one pass per
// camera with its draw items, then the UI batch. Built by Renderer, read by backends; all
// of it is transient (valid during the call it is passed to).
#pragma once

#include <cstddef>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

struct FrameSetup {
    glm::ivec2 screenSize{1};  // the picture: the rendering resolution, else the window's size
    glm::ivec2 windowSize{1};  // drawable pixels of the window
    PixelRect pictureRect;     // where the picture lands in the window
    int samples = 1;           // anti-aliasing wanted: samples per pixel (1: none)
    // Draw items a camera pass may come to hold before the scene's list of mesh renderers
    // grows again: room for backends' scratch, made at once rather than mid-race.
    std::size_t itemRoom = 0;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};  // inverse transpose of the model's upper 3 x 3
    glm::vec4 color{1.0f};
    Shading shading = Shading::Smooth;
    bool lit = true;
    float viewDistance = 0.0f;  // along the camera's forward, for sorting
};

struct Lighting {
    bool hasLight = false;
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels (unit length)
    glm::vec3 color{1.0f};                   // colour times intensity
    glm::vec3 ambient{0.4f};
};

struct CameraPass {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color clearColor;
    Lighting lighting;
    std::span<const DrawItem> opaque;       // grouped by mesh, shading and lighting
    std::span<const DrawItem> transparent;  // far to near
};

}  // namespace Engine
