// Fonts for text labels: TrueType faces read with stb_truetype, and their glyph atlases baked
// per pixel size on first use, but for the glyphs the build cooked (CookedGlyphs.h), which a
// face reads when it opens. Faces are found by name (content/fonts/NAME.ttf, else the
// system's DejaVu folder), loaded once and kept, with their atlases, for the whole process;
// labels hold plain pointers to them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/SortedTable.h"
#include "engine/io/MappedFile.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Texture.h"
#include "engine/ui/CookedGlyphs.h"

struct stbtt_fontinfo;

namespace Engine {

class FontFace;
class TrueTypeChecker;

// Texture coordinates (from the bottom-left corner, see Texture.h) of a rectangle of texels
// of `page` as it is now: pages grow, so these are made when drawn.
Rect TexelsToUv(const Texture& page, const Rect& texels);

// The glyphs of one face at one pixel size, on alpha-only pages. A page starts small and
// doubles as glyphs are asked for, so that a scene's few glyphs take little memory; only a
// full page of the largest size starts another. Glyphs keep their texels when a page grows.
// Pages live as long as the atlas.
class GlyphAtlas {
public:
    GlyphAtlas(const FontFace& face, int pixelSize);
    int PixelSize() const { return _pixelSize; }
    // Bakes the glyph on first use.
    AtlasGlyph Glyph(int glyphIndex);
    std::size_t PageCount() const { return _pages.size(); }

    // Sides of the pages: the first, and the most a page grows to.
    static constexpr int FirstPageSide = 128;
    int MaxPageSide() const { return _pixelSize <= 48 ? 512 : 1024; }

private:
    friend class Fonts;
    void NewPage();
    const FontFace& _face;
    int _pixelSize;
    float _scale;
    std::vector<std::unique_ptr<Texture>> _pages;
    int _x = 0, _y = 0, _rowHeight = 0;  // the shelf being filled on the last page
    // Glyph records in room made with the atlas, so that a glyph first shown mid-race costs
    // no heap allocation while the room lasts.
    SortedTable<int, AtlasGlyph> _glyphs{64};
};

class FontFace {
public:
    // Reads a TrueType file: a regular file of at most Limits::FontFileBytes whose tables
    // pass the checks of TrueTypeCheck.h. Throws std::runtime_error naming the file and the
    // reason. A glyph whose outline fails its check is drawn as glyph 0 (the missing-glyph
    // box), reported once.
    explicit FontFace(const std::filesystem::path& file);
    // The same from the file's bytes; `file` names them in messages.
    FontFace(std::vector<unsigned char> data, const std::filesystem::path& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& File() const { return _file; }

    // --- metrics, in font units (multiply by EmScale for pixels) ---------------------------
    // Font units to pixels for an em of this many pixels (the font size).
    float EmScale(float pixels) const;
    float Ascent() const { return _ascent; }    // above the baseline
    float Descent() const { return _descent; }  // below it: negative
    float LineGap() const { return _lineGap; }
    int GlyphIndex(char32_t codepoint) const;  // 0 (the missing-glyph box) when absent
    int GlyphCount() const { return _glyphCount; }
    // Glyphs outside 0 to GlyphCount() - 1 stand for glyph 0 here and in the atlas.
    float Advance(int glyph) const;
    float Kerning(int left, int right) const;

    // The glyph at this pixel size: the cooked one where there is one, else the atlas's.
    AtlasGlyph Glyph(int pixelSize, int glyph);
    // The atlas at this pixel size (made on first use).
    GlyphAtlas& AtlasFor(int pixelSize);
    const stbtt_fontinfo& Info() const { return *_info; }

    // Reads this font's cooked glyphs from the file, if it holds them (see CookedGlyphs.h).
    void ReadCookedGlyphs(const std::filesystem::path& file);
    const CookedGlyphs* Cooked() const { return _cooked.get(); }

private:
    friend class GlyphAtlas;
    friend class Fonts;
    int Valid(int glyph) const { return glyph >= 0 && glyph < _glyphCount ? glyph : 0; }
    // The glyph whose outline draws for this one: itself, glyph 0 when its outline is refused,
    // -1 when glyph 0's is too.
    int Drawable(int glyph) const;

    std::filesystem::path _file;
    void Init(std::span<const std::uint8_t> bytes);  // checks the font, reads its metrics

    std::unique_ptr<MappedFile> _mapped;  // a file: only the tables and glyphs in use take memory
    std::vector<unsigned char> _owned;    // bytes handed over
    std::unique_ptr<stbtt_fontinfo> _info;
    std::unique_ptr<TrueTypeChecker> _checker;
    std::unique_ptr<CookedGlyphs> _cooked;
    std::uint64_t _fontKey = 0;  // this font's in cooked glyph files
    int _glyphCount = 0;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    // Characters looked up so far, in room made with the face, as the atlas's glyphs.
    mutable SortedTable<char32_t, int> _glyphIndex{400};
    mutable std::unordered_set<int> _reported;  // glyphs whose refused outline was logged
    std::map<int, std::unique_ptr<GlyphAtlas>> _atlases;
};

class Fonts {
public:
    static constexpr std::string_view Default = "DejaVuSans";

    // The face of this name ("DejaVuSans", "DejaVuSans-Bold"). Throws std::runtime_error
    // naming the font and the files looked for when there is none.
    static FontFace& Get(std::string_view name);
    // The bold face that goes with a name (NAME-Bold), or none.
    static FontFace* BoldOf(std::string_view name);
    // Where a name is looked for, in order.
    static std::vector<std::filesystem::path> Candidates(std::string_view name);
    // Writes every glyph the faces' atlases hold to a cooked glyph file (CookedGlyphs.h), for
    // the next runs to copy. Throws std::runtime_error naming the file when it cannot.
    static void WriteCookedGlyphs(const std::filesystem::path& file);
};

// A font named in a scene file: "DejaVuSans". Reading it loads the face, so that a missing
// font is a load error of the scene.
struct FontRef {
    std::string name{Fonts::Default};
    FontFace* face = nullptr;  // none until read or set
};

template <>
struct FieldCodec<FontRef> {
    static void Read(const nlohmann::json& j, FontRef& out, FieldReader& reader);
};

}  // namespace Engine
