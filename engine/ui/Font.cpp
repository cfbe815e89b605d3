#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <stdexcept>

#include "engine/io/Content.h"
#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"
#include "engine/ui/TrueTypeCheck.h"

namespace Engine {
namespace {

constexpr int Padding = 1;  // empty texels around each glyph, against bleeding when filtered
const std::filesystem::path SystemFontFolder = "/usr/share/fonts/truetype/dejavu";

std::map<std::string, std::unique_ptr<FontFace>, std::less<>>& Faces() {
    static std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces;
    return faces;
}

std::vector<unsigned char> ReadFontFile(const std::filesystem::path& file) {
    try {
        const std::string bytes = ReadContentFile(file, Limits::FontFileBytes, "fonts");
        return {bytes.begin(), bytes.end()};
    } catch (const ContentFileError& e) {
        throw std::runtime_error("font file " + std::string(e.what()));
    }
}

}  // namespace

// --- face -----------------------------------------------------------------------------------

FontFace::FontFace(const std::filesystem::path& file) : FontFace(ReadFontFile(file), file) {}

FontFace::FontFace(std::vector<unsigned char> data, const std::filesystem::path& file)
    : _file(file), _data(std::move(data)), _info(std::make_unique<stbtt_fontinfo>()) {
    const std::string name = "font file " + Printable(file.string());
    try {
        _glyphCount = CheckTrueType(_data).glyphCount;
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(name + " is not a usable TrueType font: " + e.what());
    }
    if (!stbtt_InitFont(_info.get(), _data.data(), 0))
        throw std::runtime_error(name + " is not a TrueType font");
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(_info.get(), &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent);
    _descent = static_cast<float>(descent);
    _lineGap = static_cast<float>(lineGap);
}

FontFace::~FontFace() = default;

float FontFace::EmScale(float pixels) const {
    return stbtt_ScaleForMappingEmToPixels(_info.get(), pixels);
}

int FontFace::GlyphIndex(char32_t codepoint) const {
    auto it = _glyphIndex.find(codepoint);
    if (it != _glyphIndex.end()) return it->second;
    // Code points past Unicode's range are no character; a map may still send any character
    // to a glyph the font does not have.
    const int index =
        codepoint > 0x10FFFF ? 0 : Valid(stbtt_FindGlyphIndex(_info.get(), int(codepoint)));
    _glyphIndex.emplace(codepoint, index);
    return index;
}

float FontFace::Advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(_info.get(), Valid(glyph), &advance, &bearing);
    return static_cast<float>(advance);
}

float FontFace::Kerning(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(_info.get(), Valid(left), Valid(right)));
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
      _scale(face.EmScale(static_cast<float>(std::max(1, pixelSize)))) {}

void GlyphAtlas::NewPage() {
    // Small sizes share a small page; big ones would fill it with a dozen glyphs.
    const int side = _pixelSize <= 48 ? 512 : 1024;
    auto page = std::make_unique<Texture>(side, side, TextureFormat::Alpha8);
    _pages.push_back(std::move(page));
    _x = _y = Padding;
    _rowHeight = 0;
}

const AtlasGlyph& GlyphAtlas::Glyph(int glyphIndex) {
    glyphIndex = _face.Valid(glyphIndex);
    if (auto it = _glyphs.find(glyphIndex); it != _glyphs.end()) return it->second;
    AtlasGlyph glyph;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face.Info(), glyphIndex, _scale, _scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        if (_pages.empty()) NewPage();
        int side = _pages.back()->Width();
        if (w + 2 * Padding <= side && h + 2 * Padding <= side) {
            if (_x + w + Padding > side) {  // next shelf
                _x = Padding;
                _y += _rowHeight + Padding;
                _rowHeight = 0;
            }
            if (_y + h + Padding > side) NewPage();
            Texture& page = *_pages.back();
            side = page.Width();
            // Rows are stored top first, as stb writes them: the glyph's top row at _y.
            stbtt_MakeGlyphBitmap(&_face.Info(), page.Pixels().data() + _y * side + _x, w, h, side,
                                  _scale, _scale, glyphIndex);
            page.MarkChanged();
            const float s = static_cast<float>(side);
            // Texture coordinates count from the bottom row.
            glyph.texture = &page;
            glyph.uv = {_x / s, (s - static_cast<float>(_y + h)) / s, w / s, h / s};
            glyph.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
            glyph.size = {static_cast<float>(w), static_cast<float>(h)};
            _x += w + Padding;
            _rowHeight = std::max(_rowHeight, h);
        }
    }
    return _glyphs.emplace(glyphIndex, glyph).first->second;
}

// --- library --------------------------------------------------------------------------------

std::vector<std::filesystem::path> Fonts::Candidates(std::string_view name) {
    const std::string file = std::string(name) + ".ttf";
    return {Content::PathOf("fonts/" + file), SystemFontFolder / file};
}

FontFace& Fonts::Get(std::string_view name) {
    auto& faces = Faces();
    if (auto it = faces.find(name); it != faces.end()) return *it->second;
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
            FontFace& ref = *face;
            faces.emplace(std::string(name), std::move(face));
            return ref;
        }
        tried += (tried.empty() ? "" : ", ") + path.string();
    }
    throw std::runtime_error("font \"" + std::string(name) + "\" not found (looked for " + tried +
                             ")");
}

FontFace* Fonts::BoldOf(std::string_view name) {
    const std::string bold = std::string(name) + "-Bold";
    try {
        return &Get(bold);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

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
