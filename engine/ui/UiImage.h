// UI images: a solid rectangle in the graphic's colour, with optional rounded corners, or a
// picture from a PNG file tinted by the colour. A graphic component; it shares its texture
// with the texture cache (UiTextures).
//
// Scene file: {"type": "Engine.UiImage", "color": "#2060C0", "cornerRadius": 16}
//             {"type": "Engine.UiImage", "texture": "textures/star.png"}
#pragma once

#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTextures.h"

namespace Engine {

class UiImage : public Graphic {
public:
    // --- fields (scene-set) ---------------------------------------------------------------
    // Corner radius in UI units, for solid images (a texture draws as it is). It is limited
    // to half the shorter side, which makes a pill or a circle.
    float cornerRadius = 0.0f;

    // --- texture --------------------------------------------------------------------------
    const Texture* GetTexture() const { return _texture.texture.get(); }
    const std::string& TexturePath() const { return _texture.path; }
    // Throws std::runtime_error naming the path when the picture cannot be loaded; an
    // empty path goes back to a solid image.
    void SetTexture(std::string_view path);
    void SetTexture(std::shared_ptr<const Texture> texture);

    void Draw(UiBatch& batch, const UiDrawContext& context) override;

    static void Register(TypeRegistry& registry);

private:
    void DrawRounded(UiBatch& batch, const UiDrawContext& context, const Rect& r, Color c) const;
    TextureRef _texture;
};

}  // namespace Engine
