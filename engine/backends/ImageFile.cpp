#include "engine/backends/ImageFile.h"

#include <stb_image_write.h>

#include <stdexcept>
#include <string>

#include "engine/io/OutputFile.h"
#include "engine/render/PngFile.h"

namespace Engine {

void SavePng(const Image& image, const std::filesystem::path& file) {
    if (image.IsEmpty())
        throw std::runtime_error("cannot write an empty picture to " + file.string());
    // Encoded in memory first, so that every write to the file is checked (stb's own file
    // writer ignores a full disk and leaves an empty PNG).
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4))
        throw std::runtime_error("cannot encode the PNG file " + file.string());
    WriteOutputFile(file, "PNG", png);
}

Image LoadPng(const std::filesystem::path& file) {
    return ReadPngFile(file);
}

}  // namespace Engine
