/*
 * Opens TrueType fonts, answers their metrics in font units and supplies glyph pictures through
 * stb_truetype. Fonts::Get keeps one face per name for the life of the process. A face looks for a
 * picture on its cooked page first and otherwise in the atlas for that pixel size, which
 * rasterises a glyph at its first request and remembers it. Init has to run before
 * ReadCookedGlyphs, which needs the font key it computes. Fonts::WriteCookedGlyphs gathers the
 * pictures from both sources for the next cooked file.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Content.h"
#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"
#include "engine/ui/CookedGlyphs.h"
#include "engine/ui/TrueTypeCheck.h"

namespace Engine {
namespace {

constexpr int Padding = 1;  // empty texels around each glyph, against bleeding when filtered
const std::filesystem::path SystemFontFolder = "/usr/share/fonts/truetype/dejavu";

// The map holds pointers, so a face keeps its address as others are added, and callers may hold on
// to the references and pointers they get. The transparent comparison finds a string_view without
// building a string.
std::map<std::string, std::unique_ptr<FontFace>, std::less<>>& Faces() {
    static std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces;
    return faces;
}

}  // namespace

// --- face -----------------------------------------------------------------------------------

FontFace::FontFace(const std::filesystem::path& file)
    : _file(file), _info(std::make_unique<stbtt_fontinfo>()) {
    // Turned into a runtime_error, the type BoldOf and the field codec catch.
    try {
        _mapped = std::make_unique<MappedFile>(file, Limits::FontFileBytes, "fonts");
    } catch (const ContentFileError& e) {
        throw std::runtime_error("font file " + std::string(e.what()));
    }
    Init(_mapped->Bytes());
}

FontFace::FontFace(std::vector<unsigned char> data, const std::filesystem::path& file)
    : _file(file), _owned(std::move(data)), _info(std::make_unique<stbtt_fontinfo>()) {
    // Passes the member, not the parameter, which the move has emptied. stbtt_fontinfo keeps a
    // pointer to the bytes, so they must live as long as the face.
    Init(_owned);
}

// The checker goes first because stb_truetype does not range-check the offsets it finds in a font.
void FontFace::Init(std::span<const std::uint8_t> bytes) {
    const std::string name = "font file " + Printable(_file.string());
    try {
        _checker = std::make_unique<TrueTypeChecker>(bytes);
        _glyphCount = _checker->GlyphCount();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(name + " is not a usable TrueType font: " + e.what());
    }
    if (!stbtt_InitFont(_info.get(), bytes.data(), 0))
        throw std::runtime_error(name + " is not a TrueType font");
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(_info.get(), &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent);
    _descent = static_cast<float>(descent);
    _lineGap = static_cast<float>(lineGap);
    _fontKey = CookedGlyphs::FontKey(bytes);
}

// Replaces an earlier page, which would leave glyphs already handed out from it pointing at a
// destroyed texture; Get calls this before anyone has the face.
void FontFace::ReadCookedGlyphs(const std::filesystem::path& file) {
    _cooked = CookedGlyphs::Read(file, _fontKey);
}

FontFace::~FontFace() = default;

// Gives the glyph itself if its outline passes, else glyph 0, else -1 when that one fails too. The
// recursion is one step deep, since glyph 0 does not recurse.
int FontFace::Drawable(int glyph) const {
    try {
        _checker->CheckOutline(glyph);
        return glyph;
    } catch (const std::runtime_error& e) {
        if (_reported.insert(glyph).second)
            Log::Error("font file {}: {}; it is {}", Printable(_file.string()), e.what(),
                       glyph == 0 ? "not drawn" : "drawn as the missing-glyph box");
        return glyph == 0 ? -1 : Drawable(0);
    }
}

// Font units times this are pixels: with 2048 units to the em, 32 pixels give 1/64.
float FontFace::EmScale(float pixels) const {
    return stbtt_ScaleForMappingEmToPixels(_info.get(), pixels);
}

int FontFace::GlyphIndex(char32_t codepoint) const {
    if (const int* known = _glyphIndex.Find(codepoint)) return *known;
    // Code points past Unicode's range are no character; a map may still send any character
    // to a glyph the font does not have.
    const int index =
        codepoint > 0x10FFFF ? 0 : Valid(stbtt_FindGlyphIndex(_info.get(), int(codepoint)));
    // Characters the font lacks are remembered too, as 0, so the font's map is searched once per
    // code point.
    _glyphIndex.Add(codepoint, index);
    return index;
}

// In unscaled font units, to be multiplied by EmScale. The bearing is only there because the call
// delivers both.
float FontFace::Advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(_info.get(), Valid(glyph), &advance, &bearing);
    return static_cast<float>(advance);
}

// In font units like Advance, and dependent on the order of the pair.
float FontFace::Kerning(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(_info.get(), Valid(left), Valid(right)));
}

// The size is raised to 1 for the lookup just as GlyphAtlas does when it draws, so both sources
// agree on it. The copy returned still points at a texture this face owns.
AtlasGlyph FontFace::Glyph(int pixelSize, int glyph) {
    if (_cooked)
        if (const AtlasGlyph* cooked = _cooked->Find(std::max(1, pixelSize), Valid(glyph)))
            return *cooked;
    return AtlasFor(pixelSize).Glyph(glyph);
}

GlyphAtlas& FontFace::AtlasFor(int pixelSize) {
    auto& slot = _atlases[pixelSize];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*this, pixelSize);
    return *slot;
}

// --- atlas ----------------------------------------------------------------------------------

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixelSize)
    : _face(face),
      _pixelSize(std::max(1, pixelSize)),
      _scale(face.EmScale(static_cast<float>(std::max(1, pixelSize)))) {
    // Glyph works on the last page, so there must be one from the start.
    NewPage();
}

// On a page 256 high, a glyph at y = 10 with height 20 gets its bottom edge at (256 - 10 - 20) /
// 256. The result depends on the page's present size, so it goes stale when the atlas enlarges the
// page; the texels do not.
Rect TexelsToUv(const Texture& page, const Rect& t) {
    const float w = static_cast<float>(page.Width()), h = static_cast<float>(page.Height());
    // Rows are stored top first; texture coordinates count from the bottom row.
    return {t.x / w, (h - t.y - t.height) / h, t.width / w, t.height / h};
}

// Older pages stay, as glyphs point at them; being held by pointer, they do not move when the
// vector grows.
void GlyphAtlas::NewPage() {
    _pages.push_back(
        std::make_unique<Texture>(FirstPageSide, FirstPageSide, TextureFormat::Alpha8));
    _x = _y = Padding;
    _rowHeight = 0;
}

AtlasGlyph GlyphAtlas::Glyph(int glyphIndex) {
    const int asked = _face.Valid(glyphIndex);
    // Remembered under the glyph asked for, not the one drawn, so a broken outline is checked once
    // per atlas and its box is found directly afterwards.
    if (const AtlasGlyph* known = _glyphs.Find(asked)) return *known;
    AtlasGlyph glyph;
    glyphIndex = _face.Drawable(asked);
    if (glyphIndex < 0) return _glyphs.Add(asked, glyph);  // no ink
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in pixels around the pen position with y down, so y1 is the bottom edge, positive
    // below the baseline.
    stbtt_GetGlyphBitmapBox(&_face.Info(), glyphIndex, _scale, _scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    const int most = MaxPageSide();
    // Glyphs with an empty box, or too big for even the largest page, keep no texture. Without the
    // size limits the loop below could add pages for ever.
    if (w > 0 && h > 0 && w + 2 * Padding <= most && h + 2 * Padding <= most) {
        // Where it fits: on this shelf, else the next. A page widens while it is no wider than
        // tall and deepens when the shelves reach its bottom; only a full page of the largest
        // size starts another.
        for (;;) {
            Texture& page = *_pages.back();
            const int pageWidth = page.Width(), pageHeight = page.Height();
            // Growth alternates, for instance 256 x 256, 512 x 256, 512 x 512. The test for the
            // shelf's start covers a glyph wider than the whole page: a new shelf would not help
            // it, so the page must widen whatever its height.
            if (_x + w + Padding > pageWidth) {
                if (pageWidth < most && (pageWidth <= pageHeight || _x == Padding)) {
                    page.Resize(pageWidth * 2, pageHeight);
                    continue;
                }
                _x = Padding;  // the next shelf, where it may widen the page yet
                _y += _rowHeight + Padding;
                _rowHeight = 0;
                continue;
            }
            if (_y + h + Padding <= pageHeight) break;
            if (pageHeight < most)
                page.Resize(pageWidth, pageHeight * 2);
            else
                NewPage();
        }
        // Fetched anew, since the loop may have started another page.
        Texture& page = *_pages.back();
        const int side = page.Width();
        // stb writes into the page in place: the start is row _y, column _x, and the page's width
        // is the stride from row to row.
        stbtt_MakeGlyphBitmap(&_face.Info(), page.Pixels().data() + _y * side + _x, w, h, side,
                              _scale, _scale, glyphIndex);
        page.MarkChanged();
        glyph.texture = &page;
        glyph.texels = {static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(w),
                        static_cast<float>(h)};
        // Negated because offsets count y upwards: a glyph reaching 3 pixels below the baseline
        // has y1 = 3 and offset.y = -3.
        glyph.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        _x += w + Padding;
        _rowHeight = std::max(_rowHeight, h);
    }
    return _glyphs.Add(asked, glyph);
}

// --- library --------------------------------------------------------------------------------

std::vector<std::filesystem::path> Fonts::Candidates(std::string_view name) {
    // The content folder comes first, so a font shipped there wins over the system's of the same
    // name.
    const std::string file = std::string(name) + ".ttf";
    return {Content::PathOf("fonts/" + file), SystemFontFolder / file};
}

FontFace& Fonts::Get(std::string_view name) {
    auto& faces = Faces();
    if (auto it = faces.find(name); it != faces.end()) return *it->second;
    // Checked before the name becomes part of a path. Names already in the map have passed, so
    // they can return earlier.
    if (!IsContentName(name, false))
        throw std::runtime_error("font \"" + Printable(name) + "\" is not a plain font name");
    std::string tried;
    for (const auto& path : Candidates(name)) {
        bool found = false;
        try {
            found = IsRegularFile(path);
        } catch (const ContentFileError& e) {
            throw std::runtime_error("font \"" + Printable(name) + "\": " + e.what());
        }
        if (found) {
            auto face = std::make_unique<FontFace>(path);
            face->ReadCookedGlyphs(Content::PathOf(CookedGlyphs::ContentName));
            // Taken before the move, which empties the pointer but leaves the face where it is.
            FontFace& ref = *face;
            faces.emplace(std::string(name), std::move(face));
            return ref;
        }
        tried += (tried.empty() ? "" : ", ") + path.string();
    }
    throw std::runtime_error("font \"" + std::string(name) + "\" not found (looked for " + tried +
                             ")");
}

// Includes what was read from an earlier cooked file, so cooking again does not lose glyphs this
// run had no need to rasterise.
void Fonts::WriteCookedGlyphs(const std::filesystem::path& file) {
    std::vector<CookedGlyphs::Face> faces;
    for (const auto& [name, face] : Faces()) {
        CookedGlyphs::Face& cooked = faces.emplace_back();
        cooked.key = face->_fontKey;
        // The glyphs this run found cooked, and those it rasterised.
        if (face->_cooked)
            for (const auto& [key, glyph] : face->_cooked->_glyphs.Entries())
                cooked.glyphs.push_back({int(key >> 32), int(key & 0xFFFFFFFFu), glyph});
        // Glyphs also on the cooked page are skipped, because Read rejects a file that lists one
        // twice.
        for (const auto& [size, atlas] : face->_atlases)
            for (const auto& [index, glyph] : atlas->_glyphs.Entries())
                // Glyphs drawn as the missing-glyph box stay the rasteriser's, which reports them.
                if (glyph.texture && face->Drawable(index) == index &&
                    !(face->_cooked && face->_cooked->Find(size, index)))
                    cooked.glyphs.push_back({size, index, glyph});
    }
    CookedGlyphs::Write(file, faces);
}

// None for any failure, be it a missing or an unusable bold font. Failures are not remembered, so
// each call for such a name searches the folders again.
FontFace* Fonts::BoldOf(std::string_view name) {
    const std::string bold = std::string(name) + "-Bold";
    try {
        return &Get(bold);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

// The font is loaded while the field is read, so a bad name fails here and not at the first text
// drawn. out changes only on success, and its pointer stays good because faces are kept.
void FieldCodec<FontRef>::Read(const nlohmann::json& j, FontRef& out, FieldReader&) {
    if (!j.is_string()) ThrowExpected("a font name such as \"DejaVuSans\"", j);
    const std::string name = j.get<std::string>();
    try {
        out = {name, &Fonts::Get(name)};
    } catch (const std::runtime_error& e) {
        throw FieldError(e.what());
    }
}

}  // namespace Engine
