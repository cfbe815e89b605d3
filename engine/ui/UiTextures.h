// Pictures for UI images: PNG files from the content folder, loaded once and shared for the
// rest of the process (a UI uses few and reuses them), and the shape textures of rounded
// corners. The cache owns the textures; images hold shared references.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/FieldCodec.h"
#include "engine/render/Texture.h"

namespace Engine {

class UiTextures {
public:
    // The picture at a path below the content root ("textures/panel.png"). Throws
    // std::runtime_error naming the path and the reason when it cannot be read as a PNG
    // within the limits (engine/render/PngFile.h), and for a path that is absolute, holds
    // "..", or leads outside the content folder through a link.
    static std::shared_ptr<const Texture> Load(std::string_view path);
    // A white disc on transparent, alpha only: its quadrants are rounded corners, its middle
    // is solid.
    static const Texture& Disc();
};

// A texture named by its path, as scene files give it: "textures/panel.png" or null.
struct TextureRef {
    std::string path;
    std::shared_ptr<const Texture> texture;
};

template <>
struct FieldCodec<TextureRef> {
    // Loads the picture at once, so that a missing one is a load error of the scene.
    static void Read(const nlohmann::json& j, TextureRef& out, FieldReader& reader);
};

}  // namespace Engine
