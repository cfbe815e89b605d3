/*
 * Draws a UI image as a single quad, textured or plain, or as up to nine quads cut from a shared
 * disc texture when a solid image has rounded corners. A texture takes precedence over the corner
 * radius. Setting a texture only changes the stored reference, which the next draw reads.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void UiImage::Register(TypeRegistry& registry) {
    registry.Register<UiImage>("Engine.UiImage")
        .Base<Graphic>()
        .Field("texture", &UiImage::_texture)
        .Field("cornerRadius", &UiImage::cornerRadius);
}

void UiImage::SetTexture(std::string_view path) {
    if (path.empty()) {
        _texture = {};
        return;
    }
    // Load runs before the assignment, so if it throws, the previous texture and path remain.
    _texture = {std::string(path), UiTextures::Load(path)};
}

void UiImage::SetTexture(std::shared_ptr<const Texture> texture) {
    _texture = {std::string(), std::move(texture)};
}

void UiImage::Draw(UiBatch& batch, const UiDrawContext& context) {
    const Rect& r = context.area;
    const Color c = DrawnColor();
    if (c.a <= 0.0f || r.IsEmpty()) return;
    if (_texture.texture)
        AddQuad(batch, context, r, c, _texture.texture.get(), {0.0f, 0.0f, 1.0f, 1.0f});
    else if (cornerRadius > 0.0f)
        DrawRounded(batch, context, r, c);
    else
        AddQuad(batch, context, r, c, nullptr, {0.0f, 0.0f, 1.0f, 1.0f});
}

// Nine cells: the corners show the disc's quadrants, the edges stretch the disc's middle row
// or column (so they fade out at the rim like the corners), the centre its solid middle.
void UiImage::DrawRounded(UiBatch& batch, const UiDrawContext& context, const Rect& r,
                          Color c) const {
    // With a 100 by 40 area and cornerRadius 30, the radius becomes 20; the middle row then has no
    // height and its cells are skipped below.
    const float radius = std::min({cornerRadius, r.width * 0.5f, r.height * 0.5f});
    const float xs[4] = {r.x, r.x + radius, r.XMax() - radius, r.XMax()};
    const float ys[4] = {r.y, r.y + radius, r.YMax() - radius, r.YMax()};
    // The repeated 0.5 gives middle cells a zero-size texture span.
    const float uvs[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    const Texture& disc = UiTextures::Disc();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.IsEmpty()) continue;
            AddQuad(batch, context, cell, c, &disc,
                    {uvs[i], uvs[j], uvs[i + 1] - uvs[i], uvs[j + 1] - uvs[j]});
        }
}

}  // namespace Engine
