/*
 * Keeps a picture's pixels in memory and tells the GPU side about its life: the id is drawn from
 * GpuResources at construction and given back on destruction. Changes in size or filter raise
 * _version, which tells backends that their copy is out of date.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/GpuResources.h"

namespace Engine {

Texture::Texture(int width, int height, TextureFormat format)
    : _width(width), _height(height), _format(format), _id(GpuResources::NextId()) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not a picture size");
    _pixels.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(), 0);
}

Texture::Texture(const Image& image) : Texture(image.width, image.height, TextureFormat::Rgba8) {
    // The delegated constructor has finished by now, so a throw here still runs the destructor and
    // releases the id.
    if (image.pixels.size() != _pixels.size())
        throw std::invalid_argument("image of " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " holds " +
                                    std::to_string(image.pixels.size()) + " bytes");
    std::copy(image.pixels.begin(), image.pixels.end(), _pixels.begin());
}

Texture::~Texture() {
    GpuResources::TextureReleased(_id);
}

void Texture::Resize(int width, int height) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not a picture size");
    const std::size_t bpp = static_cast<std::size_t>(BytesPerPixel());
    // The new buffer is filled before any member changes, so a failed allocation leaves the
    // texture as it was. Going from 4 x 4 to 6 x 3 in Rgba8 copies three rows of 16 bytes, read 16
    // apart and written 24 apart.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * bpp, 0);
    const std::size_t row = static_cast<std::size_t>(std::min(width, _width)) * bpp;
    for (int y = 0; y < std::min(height, _height); ++y)
        std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(y * _width * bpp), row,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y * width * bpp));
    _pixels.swap(pixels);
    _width = width;
    _height = height;
    ++_version;
}

void Texture::SetFilter(TextureFilter filter) {
    if (filter == _filter) return;
    _filter = filter;
    ++_version;
}

}  // namespace Engine
