// Placing the glyphs of a text label: line breaks (newlines, and word wrap when asked),
// alignment in the label's rectangle, truncation of lines that do not fit, and one quad per
// glyph with ink. Plain functions and values; the quads point into glyph atlases, which
// live for the process.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/RichText.h"

namespace Engine {

class FontFace;
class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalOverflow { Wrap, Overflow };    // Wrap breaks lines at the rectangle's width
enum class VerticalOverflow { Truncate, Overflow };  // Truncate drops lines that do not fit

struct TextLayoutSettings {
    float fontSize = 32.0f;  // the em, in UI units
    int bakeSize = 32;       // pixel size of the atlas the glyphs come from
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.0f;  // times the font's line height
    Rect area;                 // the label's rectangle
};

struct GlyphQuad {
    Rect rect;    // in the label's local space
    Rect texels;  // of the glyph on its atlas page (TexelsToUv gives texture coordinates)
    const Texture* texture = nullptr;
    std::uint32_t style = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;       // after wrapping
    int visibleLines = 0;    // after truncation
    glm::vec2 extent{0.0f};  // widest line and height of all lines
};

// `bold` may be none: bold styles then use the regular face.
void LayoutText(std::span<const StyledChar> chars, std::span<const TextStyle> styles,
                FontFace& regular, FontFace* bold, const TextLayoutSettings& settings,
                TextLayoutResult& out);

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<HorizontalOverflow> {
    static constexpr std::pair<HorizontalOverflow, const char*> values[] = {
        {HorizontalOverflow::Wrap, "Wrap"}, {HorizontalOverflow::Overflow, "Overflow"}};
};
template <>
struct EnumNames<VerticalOverflow> {
    static constexpr std::pair<VerticalOverflow, const char*> values[] = {
        {VerticalOverflow::Truncate, "Truncate"}, {VerticalOverflow::Overflow, "Overflow"}};
};

}  // namespace Engine
