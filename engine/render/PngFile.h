// PNG pictures, the one image format the engine reads (content pictures, test probes). The
// header is checked first: a picture wider or taller than Limits::ImageSide is refused before
// any pixel is decoded, so a few bytes announcing a huge picture cost nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/render/Image.h"

namespace Engine {

// PNG bytes as RGBA. Throws std::runtime_error "LABEL: reason" for bytes that are not a PNG
// picture within the limits.
Image DecodePng(std::span<const std::uint8_t> bytes, const std::string& label);
// The same from a file: a regular file of at most Limits::ImageFileBytes.
Image ReadPngFile(const std::filesystem::path& file);

}  // namespace Engine
