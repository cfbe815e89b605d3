// Font files: a face that is accepted must survive every query the text layout makes, glyph
// baking included.
#include <vector>

#include "engine/ui/Font.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

int Font(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<Engine::FontFace> face;
    try {
        face = std::make_unique<Engine::FontFace>(std::vector<unsigned char>(data, data + size),
                                                  "fuzz.ttf");
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::vector<int> glyphs;
    for (const char32_t c : {U' ', U'A', U'g', U'\u00E9', U'\u20AC', U'\uFFFD', U'\U0001F600'})
        glyphs.push_back(face->GlyphIndex(c));
    for (int g = 0; g < face->GlyphCount() && g < 48; ++g) glyphs.push_back(g);
    glyphs.push_back(face->GlyphCount());  // one past the end stands for glyph 0
    (void)face->EmScale(32.0f);
    for (const int size : {12, 64}) {
        Engine::GlyphAtlas& atlas = face->AtlasFor(size);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            (void)face->Advance(glyphs[i]);
            if (i > 0) (void)face->Kerning(glyphs[i - 1], glyphs[i]);
            const Engine::AtlasGlyph& glyph = atlas.Glyph(glyphs[i]);
            FuzzCheck(glyph.size.x >= 0 && glyph.size.y >= 0, "glyph pictures have a size");
        }
    }
    return 0;
}

}  // namespace Fuzz
