// Textures: pictures for the UI pass (images, glyph atlases). A texture owns its pixels in
// memory; backends keep a GPU copy and upload again when Version() changes. Alpha8 textures
// hold coverage only and draw as white with that alpha (tinted by the quad's colour).
//
// Pixels are stored top row first. Texture coordinates put (0, 0) at the picture's
// bottom-left corner and (1, 1) at its top-right, like screen positions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Image.h"

namespace Engine {

enum class TextureFormat { Rgba8, Alpha8 };
enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    // Transparent black. Throws std::invalid_argument for a width or height below 1.
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    explicit Texture(const Image& image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::Rgba8 ? 4 : 1; }

    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter);

    // --- pixels -----------------------------------------------------------------------------
    // Width * Height * BytesPerPixel bytes, top row first. Call MarkChanged after writing.
    std::span<std::uint8_t> Pixels() { return _pixels; }
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    void MarkChanged() { ++_version; }
    // A new size; the pixels that fit stay where they were (counted from the top-left
    // corner), the rest is transparent black. Throws std::invalid_argument as the constructor.
    void Resize(int width, int height);

    std::uint64_t Id() const { return _id; }
    std::uint32_t Version() const { return _version; }

private:
    int _width;
    int _height;
    TextureFormat _format;
    TextureFilter _filter = TextureFilter::Linear;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _id;
    std::uint32_t _version = 1;
};

}  // namespace Engine
