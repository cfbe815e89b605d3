// Glyph pictures rasterised at build time, so that the glyphs the content shows are copied
// into their atlases rather than rasterised on first use (most of a start-up's text cost).
// The build plays a race headless with --cook-glyphs, which writes every glyph its atlases
// hold to <content>/fonts/glyphs.cooked; a face opened later looks its glyphs up there.
//
// Nothing in the file is trusted unchecked: the index (faces and glyph records) carries a
// checksum checked when the file is opened, every picture one checked before it is used, and
// a face finds its glyphs by a key made from its font file's size and table directory, so a
// changed font finds none. A glyph that is missing, stale or damaged is rasterised as if there
// were no file; a damaged file is reported once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/io/MappedFile.h"

namespace Engine {

// A glyph's picture as stb_truetype's bitmap box gives it: x0, y0 from the pen position, y
// down, and width * height coverage bytes, top row first.
struct CookedGlyph {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::span<const std::uint8_t> pixels;
};

class CookedGlyphFile {
public:
    // The file's name below the content folder.
    static constexpr const char* ContentName = "fonts/glyphs.cooked";

    // The file's glyphs; none when it is absent, and none (reported once) when it is damaged
    // or of another version.
    static std::shared_ptr<const CookedGlyphFile> Open(const std::filesystem::path& file);

    // The key of a font file's bytes, which the file's faces are found by.
    static std::uint64_t FontKey(std::span<const std::uint8_t> font);

    // The glyph of the font with this key at this pixel size, checked; none when the file
    // does not hold it or its picture is damaged (reported once).
    std::optional<CookedGlyph> Find(std::uint64_t fontKey, int pixelSize, int glyph) const;

    // --- writing --------------------------------------------------------------------------
    struct Entry {
        int pixelSize = 0, glyph = 0;
        CookedGlyph picture;  // pixels point into the writer's own memory
    };
    struct Face {
        std::uint64_t key = 0;
        std::vector<Entry> glyphs;
    };
    // Writes the file whole or not at all (through a file beside it). Throws
    // std::runtime_error naming the file when it cannot be written.
    static void Write(const std::filesystem::path& file, std::span<const Face> faces);

    struct Record;

private:
    CookedGlyphFile(std::filesystem::path file, std::unique_ptr<MappedFile> bytes);
    bool Valid();  // checks the index, sets the counts

    std::filesystem::path _file;
    std::unique_ptr<MappedFile> _bytes;
    std::uint32_t _faceCount = 0, _recordCount = 0;
    mutable bool _reported = false;  // a damaged picture was logged
};

}  // namespace Engine
