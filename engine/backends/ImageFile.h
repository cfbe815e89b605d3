// PNG files to and from Image (screenshots, test probes, UI pictures).
#pragma once

#include <filesystem>

#include "engine/render/Image.h"

namespace Engine {

// A new or regular file (engine/io/OutputFile.h), every write checked. Throws
// std::runtime_error naming the file when it cannot be written whole.
void SavePng(const Image& image, const std::filesystem::path& file);
// A PNG within the limits of engine/render/PngFile.h, converted to RGBA. Throws
// std::runtime_error naming the file and the reason.
Image LoadPng(const std::filesystem::path& file);

}  // namespace Engine
