/*
 * Saves an Image as PNG through stb_image_write, turning its failure result into an exception, and
 * leaves loading to ReadPngFile.
 */
#include "engine/backends/ImageFile.h"

#include "engine/render/PngFile.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace Engine {

void SavePng(const Image& image, const std::filesystem::path& file) {
    if (image.IsEmpty())
        throw std::runtime_error("cannot write an empty picture to " + file.string());
    // Rows are passed as packed 4-byte pixels, so a 720-pixel row has a stride of 2880 bytes.
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4))
        throw std::runtime_error("cannot write " + file.string());
}

Image LoadPng(const std::filesystem::path& file) {
    return ReadPngFile(file);
}

}  // namespace Engine
