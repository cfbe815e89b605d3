// Pictures, through the checks content pictures pass before they are decoded.
#include <span>

#include "engine/io/ContentLimits.h"
#include "engine/render/PngFile.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

int Image(const std::uint8_t* data, std::size_t size) {
    Engine::Image image;
    try {
        image = Engine::DecodePng(std::span(data, size), "fuzz.png");
    } catch (const std::runtime_error&) {
        // Only runtime errors count as a refusal; a failed allocation, for one, is not among them
        // and escapes.
        return 0;
    }
    FuzzCheck(image.width >= 1 && image.width <= Engine::Limits::ImageSide && image.height >= 1 &&
                  image.height <= Engine::Limits::ImageSide,
              "a picture within the limits");
    // The cast widens the width first, so the product is computed in size_t. A 2 by 3 picture must
    // hold 24 bytes.
    FuzzCheck(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4,
              "four bytes a pixel");
    return 0;
}

}  // namespace Fuzz
