/*
 * Turns styled characters into placed glyph quads in four passes: measure every character, cut the
 * text into lines, decide how many lines show, then walk a pen along those lines. The measurements
 * run parallel to the characters and a line is a pair of indices into both, so even a newline
 * needs its entry. Line widths are summed by the same advance and kerning rule the pen follows,
 * which alignment relies on. The two scratch lists are shared by all calls, so layouts must run
 * one at a time.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace Engine {
namespace {

struct Metrics {
    FontFace* face;
    int glyph;
    float advance;  // pixels at the font size
    float kern;     // before this glyph, against the previous one
};

// Characters from begin up to but not including end. The space or newline a line breaks at lies in
// no line.
struct Line {
    std::size_t begin, end;
    float width;
};

// Scratch kept between layouts so that relayouts of a steady size do not allocate, with
// room for any text a screen shows from the start.
struct Scratch {
    Scratch() {
        metrics.reserve(TextRoom);
        lines.reserve(TextRoom / 8);
    }
    std::vector<Metrics> metrics;
    std::vector<Line> lines;
};
Scratch& Shared() {
    static Scratch s;
    return s;
}

float Column(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0.0f;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        default:
            return 1.0f;
    }
}

float Row(TextAnchor a) {  // 1 top, 0.5 middle, 0 bottom
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 0.0f;
    }
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

void LayoutText(std::span<const StyledChar> chars, std::span<const TextStyle> styles,
                FontFace& regular, FontFace* bold, const TextLayoutSettings& settings,
                TextLayoutResult& out) {
    Scratch& scratch = Shared();
    auto& metrics = scratch.metrics;
    auto& lines = scratch.lines;
    out.quads.clear();
    metrics.clear();
    lines.clear();

    const float size = settings.fontSize;
    // Advances and kerning of every character at the font size.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const TextStyle& style = styles[chars[i].style];
        FontFace* face = style.bold && bold ? bold : &regular;
        const char32_t code = chars[i].code == U'\t' ? U' ' : chars[i].code;
        const int glyph = code == U'\n' ? 0 : face->GlyphIndex(code);
        const float scale = face->EmScale(size);
        float kern = 0.0f;
        // Glyph indices belong to one face, so a pair that crosses from regular to bold gets no
        // kerning. The value is also worked out across line starts, where the i > begin tests
        // leave it out.
        if (i > 0 && metrics[i - 1].face == face && code != U'\n')
            kern = face->Kerning(metrics[i - 1].glyph, glyph) * scale;
        metrics.push_back({face, glyph, code == U'\n' ? 0.0f : face->Advance(glyph) * scale, kern});
    }

    // Lines: trailing spaces take no width; a wrapped line breaks after its last space, or
    // inside a word longer than the line.
    const auto width = [&](std::size_t begin, std::size_t end) {
        while (end > begin && IsSpace(chars[end - 1].code)) --end;
        float w = 0.0f;
        for (std::size_t i = begin; i < end; ++i)
            w += metrics[i].advance + (i > begin ? metrics[i].kern : 0.0f);
        return w;
    };
    const bool wrap = settings.horizontalOverflow == HorizontalOverflow::Wrap;
    // The slack keeps rounding in the sums from wrapping a line exactly as wide as the rectangle.
    const float maxWidth = settings.area.width + 0.01f;
    std::size_t begin = 0;
    std::size_t lastSpace = SIZE_MAX;
    float x = 0.0f;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        if (c == U'\n') {
            lines.push_back({begin, i, width(begin, i)});
            begin = i + 1;
            lastSpace = SIZE_MAX;
            x = 0.0f;
            continue;
        }
        const float step = metrics[i].advance + (i > begin ? metrics[i].kern : 0.0f);
        // With advances of 10, no kerning and a width of 50, "abc defg" reaches e at x = 50; 60 is
        // too wide, so the line ends before the space, d starts the next one and x restarts at 10.
        // A space never forces a break, and i > begin stops a break before a line's first
        // character, however narrow the rectangle.
        if (wrap && !IsSpace(c) && i > begin && x + step > maxWidth) {
            const std::size_t end = lastSpace != SIZE_MAX ? lastSpace : i;
            lines.push_back({begin, end, width(begin, end)});
            begin = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            lastSpace = SIZE_MAX;
            x = 0.0f;
            for (std::size_t k = begin; k < i; ++k)
                x += metrics[k].advance + (k > begin ? metrics[k].kern : 0.0f);
        }
        if (IsSpace(c)) lastSpace = i;
        x += metrics[i].advance + (i > begin ? metrics[i].kern : 0.0f);
    }
    // Runs for empty text too, so there is at least one line; a closing newline adds an empty one.
    lines.push_back({begin, chars.size(), width(begin, chars.size())});

    // Vertical placement: the lines that fit, as a block aligned in the rectangle.
    const float scale = regular.EmScale(size);
    const float ascent = regular.Ascent() * scale;
    const float inkHeight = (regular.Ascent() - regular.Descent()) * scale;
    const float lineHeight =
        (regular.Ascent() - regular.Descent() + regular.LineGap()) * scale * settings.lineSpacing;
    const auto blockHeight = [&](std::size_t n) {
        return n == 0 ? 0.0f : inkHeight + lineHeight * static_cast<float>(n - 1);
    };
    std::size_t visible = lines.size();
    // With an ink height of 40, a line height of 48 and a rectangle 100 high, three lines need 136
    // and two need 88, so two show. None show when even one is too tall.
    if (settings.verticalOverflow == VerticalOverflow::Truncate)
        while (visible > 0 && blockHeight(visible) > settings.area.height + 0.5f) --visible;

    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    out.lineCount = static_cast<int>(lines.size());
    out.visibleLines = static_cast<int>(visible);
    out.extent = {widest, blockHeight(lines.size())};

    const Rect& area = settings.area;
    const float row = Row(settings.alignment), column = Column(settings.alignment);
    // y grows upwards. For a block of 88 in a rectangle from 0 to 100, top is 100, 94 or 88 for
    // the upper, middle and lower anchors.
    const float top = area.y + area.height * row + blockHeight(visible) * (1.0f - row);
    const float bake = static_cast<float>(std::max(1, settings.bakeSize));
    // Atlas offsets and sizes are in baked pixels: a font size of 40 baked at 80 halves them.
    const float k = size / bake;
    for (std::size_t n = 0; n < visible; ++n) {
        const Line& line = lines[n];
        const float baseline = top - ascent - lineHeight * static_cast<float>(n);
        float pen = area.x + (area.width - line.width) * column;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Metrics& m = metrics[i];
            if (i > line.begin) pen += m.kern;
            if (!IsSpace(chars[i].code)) {
                const AtlasGlyph g = m.face->Glyph(settings.bakeSize, m.glyph);
                if (g.texture)
                    out.quads.push_back({{pen + g.offset.x * k, baseline + g.offset.y * k,
                                          g.size.x * k, g.size.y * k},
                                         g.texels,
                                         g.texture,
                                         chars[i].style});
            }
            pen += m.advance;
        }
    }
}

}  // namespace Engine
