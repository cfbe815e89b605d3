// The checks a TrueType file passes before stb_truetype reads it. That library follows the
// offsets and counts in the file without range checks, so every table, record and glyph it
// can reach from the calls the engine makes (metrics, character maps, kerning, outlines) is
// checked here first. The tables and the glyphs' places are checked when the file is opened,
// and a file that fails one is refused as a whole; a glyph's outline is checked the first time
// it is to be drawn (a font holds thousands, a scene draws a few dozen), and a glyph that
// fails is refused alone.
//
// Accepted: TrueType outlines ("glyf"), one font per file, character maps of formats 0, 4, 6,
// 12 and 13, composite glyphs up to 16 levels deep. Refused: collections, CFF outlines, and
// anything that points past the end of its table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace Engine {

class TrueTypeChecker {
public:
    // Checks everything but the outlines. `font` must outlive the checker. Throws
    // std::runtime_error with the reason ("'hmtx': the metrics of every glyph runs past its
    // end").
    explicit TrueTypeChecker(std::span<const std::uint8_t> font);
    ~TrueTypeChecker();
    TrueTypeChecker(const TrueTypeChecker&) = delete;
    TrueTypeChecker& operator=(const TrueTypeChecker&) = delete;

    // Glyph indices 0 to GlyphCount() - 1 are safe for metrics, character maps and kerning.
    int GlyphCount() const;
    // Whether the library may read this glyph's outline (components included): checked the
    // first time, remembered after. Throws std::runtime_error with the reason ("glyph 12: its
    // points run past its data"), the first time and every time after.
    void CheckOutline(int glyph);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Engine
