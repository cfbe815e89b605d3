// Glyph atlases on their own (not the process-wide ones of the faces): pages start small and
// grow as glyphs are baked, and a glyph keeps its picture, wherever the page grows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Font.h"
#include "tests/support/GlyphPicture.h"

using namespace Engine;

namespace {

using TestSupport::Picture;

struct SizeCase {
    int pixels;
    int maxSide;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.pixels << " px";
}

class GlyphAtlasTest : public testing::TestWithParam<SizeCase> {};

TEST_P(GlyphAtlasTest, PagesGrowFromSmallAndGlyphsKeepTheirPictures) {
    FontFace& face = Fonts::Get(Fonts::Default);
    GlyphAtlas atlas(face, GetParam().pixels);
    const AtlasGlyph& a = atlas.Glyph(face.GlyphIndex(U'A'));
    ASSERT_NE(a.texture, nullptr);
    EXPECT_EQ(a.texture->Width(), GlyphAtlas::FirstPageSide);
    EXPECT_EQ(a.texture->Height(), GlyphAtlas::FirstPageSide);
    const std::vector<std::uint8_t> before = Picture(a);

    std::vector<AtlasGlyph> all;
    for (char32_t c = U'!'; c <= U'~'; ++c) all.push_back(atlas.Glyph(face.GlyphIndex(c)));
    EXPECT_EQ(Picture(a), before) << "the page grew under the glyph";
    EXPECT_GT(a.texture->Width() * a.texture->Height(),
              GlyphAtlas::FirstPageSide * GlyphAtlas::FirstPageSide);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AtlasGlyph* g = &all[i];
        const Texture& page = *g->texture;
        EXPECT_LE(page.Width(), GetParam().maxSide);
        EXPECT_LE(page.Height(), GetParam().maxSide);
        EXPECT_LE(g->texels.x + g->texels.width, float(page.Width()));
        EXPECT_LE(g->texels.y + g->texels.height, float(page.Height()));
        for (std::size_t j = 0; j < all.size(); ++j) {
            const AtlasGlyph* h = &all[j];
            if (i == j || g->texture != h->texture) continue;
            EXPECT_TRUE(g->texels.x + g->texels.width <= h->texels.x ||
                        h->texels.x + h->texels.width <= g->texels.x ||
                        g->texels.y + g->texels.height <= h->texels.y ||
                        h->texels.y + h->texels.height <= g->texels.y)
                << "two glyphs share texels";
        }
    }
    // Texture coordinates follow the page as it is now (counted from its bottom row).
    const Rect uv = TexelsToUv(*a.texture, a.texels);
    EXPECT_FLOAT_EQ(uv.x * a.texture->Width(), a.texels.x);
    EXPECT_FLOAT_EQ((1.0f - uv.y - uv.height) * a.texture->Height(), a.texels.y);
}

// Small sizes fill part of one page; the largest sizes of a banner need more than one.
INSTANTIATE_TEST_SUITE_P(Sizes, GlyphAtlasTest,
                         testing::Values(SizeCase{24, 512}, SizeCase{48, 512},
                                         SizeCase{160, 1024}));

}  // namespace
