// The texels of an atlas glyph as they stand on its page now, for comparing glyphs drawn by
// different paths (the rasteriser, a cooked file).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/Font.h"

namespace TestSupport {

inline std::vector<std::uint8_t> Picture(const Engine::AtlasGlyph& g) {
    std::vector<std::uint8_t> out;
    const Engine::Texture& page = *g.texture;
    for (int y = 0; y < int(g.texels.height); ++y)
        for (int x = 0; x < int(g.texels.width); ++x)
            out.push_back(
                page.Pixels()[(int(g.texels.y) + y) * page.Width() + int(g.texels.x) + x]);
    return out;
}

}  // namespace TestSupport
