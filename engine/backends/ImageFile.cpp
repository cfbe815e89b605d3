#include "engine/backends/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>

namespace Engine {

void SavePng(const Image& image, const std::filesystem::path& file) {
    if (image.IsEmpty())
        throw std::runtime_error("cannot write an empty picture to " + file.string());
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4))
        throw std::runtime_error("cannot write " + file.string());
}

Image LoadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data)
        throw std::runtime_error("cannot read " + file.string() + ": " + stbi_failure_reason());
    Image image(w, h);
    std::memcpy(image.pixels.data(), data, image.pixels.size());
    stbi_image_free(data);
    return image;
}

}  // namespace Engine
