// The checks a TrueType file passes before stb_truetype reads it. That library follows the
// offsets and counts in the file without range checks, so every table, record and glyph it
// can reach from the calls the engine makes (metrics, character maps, kerning, outlines) is
// checked here first, and a file that fails one is refused as a whole.
//
// Accepted: TrueType outlines ("glyf"), one font per file, character maps of formats 0, 4, 6,
// 12 and 13, composite glyphs up to 16 levels deep. Refused: collections, CFF outlines, and
// anything that points past the end of its table.
#pragma once

#include <cstdint>
#include <span>

namespace Engine {

struct TrueTypeFacts {
    int glyphCount = 0;  // glyph indices 0 to glyphCount - 1 are safe to hand to the library
};

// Throws std::runtime_error with the reason ("glyph 12: its points run past its data").
TrueTypeFacts CheckTrueType(std::span<const std::uint8_t> font);

}  // namespace Engine
