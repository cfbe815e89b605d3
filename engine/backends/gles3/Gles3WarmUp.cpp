#include "engine/backends/gles3/Gles3WarmUp.h"

#include <array>

namespace Engine {
namespace {

// Times each kind of item comes round. Mesa lays out a vertex array's attributes anew once
// they have moved between draws a few times (after five moves in a race); the pass moves the
// one array it uses 24 times.
constexpr int Rounds = 3;

// Sides of the textures: drivers sample a texture whose sides are powers of two with other
// code than one whose sides are not, and tell width and height apart (a cooked glyph page may
// be 1024 wide and of any height).
constexpr glm::ivec2 TextureSides[] = {{1, 1}, {3, 3}, {1, 3}, {3, 1}};

}  // namespace

Gles3WarmUp::Gles3WarmUp(glm::ivec2 screenSize) : _mesh({Vertex{}, Vertex{}, Vertex{}}, {0, 1, 2}) {
    // The identity camera looks at the origin, where the mesh's one triangle is a point.
    _pass.clearFlags = ClearFlags::Nothing;
    _pass.lighting.hasLight = true;
    for (int round = 0; round < Rounds; ++round)
        for (const auto& [shading, name] : EnumNames<Shading>::values)
            for (const bool lit : {true, false}) {
                DrawItem item;
                item.mesh = &_mesh;
                item.shading = shading;
                item.lit = lit;
                _opaque.push_back(item);
                _transparent.push_back(item);
            }
    _pass.opaque = _opaque;
    _pass.transparent = _transparent;

    const glm::vec2 point = glm::min(glm::vec2(1.0f), glm::vec2(screenSize) * 0.5f);
    std::array<UiVertex, 4> corners;
    corners.fill(UiVertex{point, {0.5f, 0.5f}, glm::vec4(1.0f)});
    const auto quads = [&](const Texture* texture) {
        _batch.AddQuad(corners, texture);
        _batch.PushClip({0.0f, 0.0f, 2.0f * point.x, 2.0f * point.y});
        _batch.AddQuad(corners, texture);
        _batch.PopClip();
    };
    quads(nullptr);
    for (const TextureFormat format : {TextureFormat::Rgba8, TextureFormat::Alpha8})
        for (const TextureFilter filter : {TextureFilter::Linear, TextureFilter::Nearest})
            for (const glm::ivec2 side : TextureSides) {
                _textures.push_back(std::make_unique<Texture>(side.x, side.y, format));
                _textures.back()->SetFilter(filter);
                quads(_textures.back().get());
            }
}

}  // namespace Engine
