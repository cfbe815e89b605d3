// Glyphs rasterised at build time: the build plays a race headless with --cook-glyphs, which
// writes every glyph the faces' atlases then hold, of every size, packed on one page per face,
// to <content>/fonts/glyphs.cooked. A face opened later reads its page and glyph records
// from there, so the glyphs the content shows are neither rasterised on the way to the first
// frame nor given an atlas of their own when their size first turns up mid-race; other
// glyphs and sizes go to the face's atlases as before.
//
// Nothing in the file is trusted unchecked: the index and every page carry checksums, and a
// face finds its page by a key made from its font file's size and table directory, so a
// changed font finds none. A damaged file is reported once and read as no file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/SortedTable.h"
#include "engine/render/Texture.h"

namespace Engine {

// One glyph's picture in an atlas. Offsets and sizes are in the atlas's pixels, y up, from
// the pen position on the baseline to the picture's bottom-left corner.
struct AtlasGlyph {
    const Texture* texture = nullptr;  // none for glyphs without ink (spaces)
    Rect texels;  // where on the page, in texels from its top-left corner (y down)
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
};

class CookedGlyphs {
public:
    // The file's name below the content folder.
    static constexpr const char* ContentName = "fonts/glyphs.cooked";

    // The key of a font file's bytes, which the file's faces are found by.
    static std::uint64_t FontKey(std::span<const std::uint8_t> font);

    // The page and glyphs of the font with this key; none when the file is absent or holds
    // none for it, and none (reported once per file) when it is damaged or of another version.
    static std::unique_ptr<CookedGlyphs> Read(const std::filesystem::path& file,
                                              std::uint64_t fontKey);

    // The glyph at this pixel size, or none.
    const AtlasGlyph* Find(int pixelSize, int glyph) const;
    std::size_t GlyphCount() const { return _glyphs.Size(); }
    const Texture& Page() const { return *_page; }

    // --- writing --------------------------------------------------------------------------
    struct Entry {
        int pixelSize = 0, index = 0;
        AtlasGlyph glyph;  // on a page of the writer's
    };
    struct Face {
        std::uint64_t key = 0;
        std::vector<Entry> glyphs;
    };
    // Packs each face's glyphs on a page and writes the file whole or not at all (through a
    // file beside it). Throws std::runtime_error naming the file when it cannot.
    static void Write(const std::filesystem::path& file, std::span<const Face> faces);

private:
    friend class Fonts;  // writes what it read back
    CookedGlyphs(std::unique_ptr<Texture> page, std::size_t glyphs);
    static std::uint64_t Key(int pixelSize, int glyph);

    std::unique_ptr<Texture> _page;
    SortedTable<std::uint64_t, AtlasGlyph> _glyphs;
};

}  // namespace Engine
