// An RGBA colour with components in 0..1.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

// Holds four plain floats, opaque white by default; nothing clamps them to the range, and equality
// is exact.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black: the colour channels are zero too, not only alpha.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace Engine
