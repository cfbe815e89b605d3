// A picture in memory: RGBA, 8 bits a channel, the top row first (as PNG files and
// screenshots store it). A plain value that owns its pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The pixel at column x of row y, counted from the top.
    std::array<std::uint8_t, 4> At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    void Set(int x, int y, std::array<std::uint8_t, 4> rgba) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        for (int c = 0; c < 4; ++c) pixels[i + c] = rgba[c];
    }
};

}  // namespace Engine
