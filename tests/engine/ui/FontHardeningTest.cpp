// Font files are checked before the rasteriser reads them: it follows offsets and counts
// without range checks. tiny.ttf (tests/fixtures/hardening/fonts, made by the script beside
// it) is a valid font with one of everything; each case corrupts one field of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Content.h"
#include "engine/io/ContentLimits.h"
#include "engine/ui/Font.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Reads the file anew at each call, so a case can corrupt its bytes without touching another's. A
// file that cannot be opened gives an empty vector, not an error.
Bytes TinyFont() {
    std::ifstream in(TR_FIXTURES_DIR "/hardening/fonts/tiny.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian fields of the font, by table.
struct Font {
    Bytes bytes = TinyFont();

    // Returns where the table's directory record starts, not the table. The records follow a
    // 12-byte header, 16 bytes apiece: tag, checksum, offset at +8 and length at +12. The third
    // record, for example, starts at 12 + 16 * 2 = 44. Cases use this position to falsify an
    // offset or a length while the table's own bytes stay as they were.
    std::size_t Record(const char* tag) const {
        const int count = U16(4);
        for (int i = 0; i < count; ++i)
            if (std::string(bytes.begin() + 12 + 16 * i, bytes.begin() + 16 + 16 * i) == tag)
                return 12 + 16 * static_cast<std::size_t>(i);
        // A tag that is not there stops the test, so no case goes on to write at a meaningless
        // position.
        throw std::logic_error(std::string("no table ") + tag);
    }
    // Follows the offset as it stands in the bytes now: after a case has changed that field, this
    // returns the changed place.
    std::size_t Table(const char* tag) const { return U32(Record(tag) + 8); }
    // Offset of glyph g's data in the file (short loca: offsets / 2).
    std::size_t Glyph(int g) const { return Table("glyf") + 2 * U16(Table("loca") + 2 * g); }
    // The cmap subtable the engine reads (the only one).
    std::size_t Map() const { return Table("cmap") + U32(Table("cmap") + 8); }

    // Neither reader checks its range, so the position and the bytes after it must lie inside the
    // vector. Look up positions before cutting the font short, as the table cases do.
    int U16(std::size_t at) const { return bytes[at] << 8 | bytes[at + 1]; }
    std::size_t U32(std::size_t at) const {
        return std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
               std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    }
    // Keeps the low 16 bits, high byte first: 0x7FFE is stored as 7F FE.
    void Put16(std::size_t at, int v) {
        bytes[at] = static_cast<unsigned char>(v >> 8);
        bytes[at + 1] = static_cast<unsigned char>(v);
    }
    // Two 16-bit halves, high one first: 0x4F54544F is written as 0x4F54, then 0x544F.
    void Put32(std::size_t at, std::size_t v) {
        Put16(at, static_cast<int>(v >> 16));
        Put16(at + 2, static_cast<int>(v & 0xFFFF));
    }
};

// The baseline for the cases below: unless the untouched font loads and draws, a refusal of a
// corrupted copy proves nothing about the corrupted field.
TEST(FontHardeningTest, TheTinyFontLoadsAndDraws) {
    Engine::FontFace face(TinyFont(), "tiny.ttf");
    EXPECT_EQ(face.GlyphCount(), 4);
    EXPECT_EQ(face.GlyphIndex(U'A'), 1);
    EXPECT_EQ(face.GlyphIndex(U'B'), 3);
    EXPECT_EQ(face.GlyphIndex(U' '), 2);
    // A character the font does not map gets glyph 0, the same glyph that stands in for broken
    // outlines further down.
    EXPECT_EQ(face.GlyphIndex(U'Z'), 0);
    EXPECT_EQ(face.Advance(1), 550.0f);
    EXPECT_EQ(face.Kerning(1, 1), -40.0f);
    EXPECT_EQ(face.Advance(99), face.Advance(0)) << "glyphs past the count stand for glyph 0";
    Engine::GlyphAtlas& atlas = face.AtlasFor(40);
    // Both glyphs are held by reference, and the first is still read after the second has been
    // baked, so the atlas must not move its entries when it adds one.
    const Engine::AtlasGlyph& a = atlas.Glyph(1);
    const Engine::AtlasGlyph& b = atlas.Glyph(3);
    ASSERT_NE(a.texture, nullptr);
    ASSERT_NE(b.texture, nullptr) << "the composite glyph has ink";
    EXPECT_GT(b.size.x, a.size.x) << "two A side by side are wider than one";
    EXPECT_EQ(atlas.Glyph(2).texture, nullptr) << "a space has no ink";
}

TEST(FontHardeningTest, EveryFontTheGameUsesPassesTheChecks) {
    int checked = 0;
    // A missing folder makes the iterator throw, which fails the test. The count after the loop
    // covers the other case, a folder without a single .ttf file, where the loop would pass
    // without checking anything.
    for (const auto& entry : fs::directory_iterator("/usr/share/fonts/truetype/dejavu")) {
        if (entry.path().extension() != ".ttf") continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_NO_THROW(Engine::FontFace face(entry.path()));
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no DejaVu fonts found";
}

struct BrokenFont {
    const char* name;
    // Edits the case's own copy of the font in place, before a face is built from it.
    std::function<void(Font&)> corrupt;
    // A piece of the expected message, not the whole: the test looks for it after checking the
    // common beginning.
    const char* reason;
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const BrokenFont& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFontTest : public testing::TestWithParam<BrokenFont> {};

// The constructor itself has to throw, before any glyph is asked for. Matching the reason as well
// as the exception matters, since a corrupted field could also trip a different check and hide
// that the intended one is gone.
TEST_P(BrokenFontTest, IsRefusedWithTheReason) {
    Font font;
    GetParam().corrupt(font);
    try {
        Engine::FontFace face(font.bytes, "broken.ttf");
        FAIL() << "the font was accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("font file broken.ttf is not a usable TrueType font: "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    }
}

// Cases that go through Record falsify the directory, those through Table or Map a field inside a
// table. Some numbers: a 'loca' length of 4 holds two short entries, too few for four glyphs. The
// entry at loca + 8 is where glyph 3 ends, and 0x7FFF there means byte 65534 of 'glyf'. An entry
// of 40 at loca + 0 moves the start of glyph 0 to byte 80, behind its end.
const BrokenFont BrokenFonts[] = {
    // Once read by the rasteriser before the size was looked at.
    {"Empty", [](Font& f) { f.bytes.clear(); }, "shorter than a font's header"},
    {"DirectoryCutShort", [](Font& f) { f.bytes.resize(40); },
     "the file: the table directory runs past its end"},
    {"TableCutShort", [](Font& f) { f.bytes.resize(f.Table("hmtx") + 4); }, "runs past its end"},
    {"Cff", [](Font& f) { f.Put32(0, 0x4F54544F); }, "CFF outlines ('OTTO') are not supported"},
    {"Collection", [](Font& f) { f.Put32(0, 0x74746366); }, "font collections are not supported"},
    {"TableAtOffsetZero", [](Font& f) { f.Put32(f.Record("cmap") + 8, 0); },
     "table 'cmap' at offset 0"},
    {"NoUnitsPerEm", [](Font& f) { f.Put16(f.Table("head") + 18, 0); }, "0 units per em"},
    {"LocationFormat", [](Font& f) { f.Put16(f.Table("head") + 50, 2); },
     "glyph location format 2 is neither 0 nor 1"},
    {"NoGlyphs", [](Font& f) { f.Put16(f.Table("maxp") + 4, 0); }, "the font has no glyphs"},
    {"LocationsCutShort", [](Font& f) { f.Put32(f.Record("loca") + 12, 4); },
     "table 'loca': an entry per glyph runs past its end"},
    {"NoMetrics", [](Font& f) { f.Put16(f.Table("hhea") + 34, 0); }, "no horizontal metrics"},
    {"MetricsCutShort", [](Font& f) { f.Put32(f.Record("hmtx") + 12, 8); },
     "table 'hmtx': the metrics of every glyph runs past its end"},
    {"GlyphPastItsTable", [](Font& f) { f.Put16(f.Table("loca") + 8, 0x7FFF); },
     "glyph 3's data runs past its end"},
    {"GlyphEndsBeforeItStarts", [](Font& f) { f.Put16(f.Table("loca"), 40); },
     "glyph 0: its data ends before it starts"},
    {"NoUnicodeMap", [](Font& f) { f.Put16(f.Table("cmap") + 4, 1); },
     "'cmap': no Unicode character map"},
    {"MapFormat2", [](Font& f) { f.Put16(f.Map(), 2); }, "'cmap': format 2 is not supported"},
    {"MapSearchFields", [](Font& f) { f.Put16(f.Map() + 8, 64); },
     "its search fields do not match its segment count"},
    {"MapRangePastItsTable",
     [](Font& f) {
         // The field holds twice the segment count, so it is halved.
         const int segments = f.U16(f.Map() + 6) / 2;
         // A format 4 subtable has 14 bytes of fields, the end codes, 2 bytes of padding, the
         // start codes, the deltas and then the range offsets, with 2 bytes a segment in each
         // array. The range offsets therefore start at 16 + 6 * segments, and 2 more bytes reach
         // segment 1. With three segments that is 16 + 18 + 2 = 36.
         f.Put16(f.Map() + 16 + 6 * segments + 2, 0x7FFE);  // segment 1's range offset
     },
     "a segment's glyph indices runs past its end"},
    {"KerningPairsPastTheTable", [](Font& f) { f.Put16(f.Table("kern") + 10, 500); },
     "table 'kern': its pairs runs past its end"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenFontTest, testing::ValuesIn(BrokenFonts),
                         [](const auto& info) { return std::string(info.param.name); });

// Outlines are checked when a glyph is first drawn: the face loads, the broken glyph draws as
// glyph 0 (or not at all when glyph 0 is the broken one), reported once, and the other
// glyphs draw as ever.
struct BrokenOutline {
    const char* name;
    std::function<void(Font&)> corrupt;
    const char* reason;
    int glyph;
};
void PrintTo(const BrokenOutline& c, std::ostream* os) {
    *os << c.name;
}

class BrokenOutlineTest : public testing::TestWithParam<BrokenOutline> {};

TEST_P(BrokenOutlineTest, IsDrawnAsTheMissingGlyphAndReportedOnce) {
    const BrokenOutline& c = GetParam();
    Font font;
    c.corrupt(font);
    // Must not throw: the checks at loading leave outlines alone, and the fault comes to light
    // only in the Glyph call below.
    Engine::FontFace face(font.bytes, "broken.ttf");
    // Starts after the face is built, so the count below covers the drawing alone.
    TestSupport::LogCapture log;
    // A copy, since the same face is asked for more glyphs and another size before this one is
    // examined.
    const Engine::AtlasGlyph drawn = face.AtlasFor(40).Glyph(c.glyph);
    (void)face.AtlasFor(20).Glyph(c.glyph);  // another size: no second report
    // An assertion that ends the test, because the first line is read right after it and an empty
    // log has none.
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& message = log.lines[0].message;
    EXPECT_NE(message.find("font file broken.ttf: "), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;

    // An untouched font supplies the expected size of the box. Textures belong to different
    // atlases and cannot be compared, but the sizes at 40 pixels can.
    Engine::FontFace sound(TinyFont(), "tiny.ttf");
    const Engine::AtlasGlyph box = sound.AtlasFor(40).Glyph(0);
    ASSERT_NE(box.texture, nullptr) << "the missing-glyph box has ink";
    if (c.glyph == 0) {
        EXPECT_EQ(drawn.texture, nullptr) << "nothing to draw it as";
    } else {
        EXPECT_NE(drawn.texture, nullptr);
        EXPECT_EQ(drawn.size, box.size) << "drawn as the missing-glyph box";
    }
    // Glyph 3 is two of glyph 1: it falls with it, and glyph 1 stands without it.
    if (c.glyph == 1)
        EXPECT_EQ(face.AtlasFor(40).Glyph(3).size, box.size) << "a composite of it is refused too";
    else
        EXPECT_NE(face.AtlasFor(40).Glyph(1).texture, nullptr) << "a sound glyph draws as ever";
}

// A glyph starts with a 10-byte header whose first field is the contour count. In a simple glyph
// the last point of its first contour follows at +10, so 200 there claims 201 points. In a
// composite the first component's flags are at +10 and its glyph index at +12. The flags 0x0021
// leave bit 0x0002 clear, which turns the component's arguments from x and y offsets into point
// numbers.
const BrokenOutline BrokenOutlines[] = {
    {"ContoursOutOfOrder", [](Font& f) { f.Put16(f.Glyph(0), 2); },
     "glyph 0: its contours' last points are not in increasing order", 0},
    {"PointsPastTheGlyph", [](Font& f) { f.Put16(f.Glyph(1) + 10, 200); },
     "glyph 1: its coordinates runs past its end", 1},
    {"SingleOffCurvePointLast",
     [](Font& f) {
         // The field is the index of the contour's last point, so 0 means one point, not none.
         f.Put16(f.Glyph(1) + 10, 0);   // one point...
         // The instruction length lies at +12, so in a glyph without instructions +14 is the first
         // point's flag byte. Its lowest bit marks a point on the curve, and 0 clears it.
         f.bytes[f.Glyph(1) + 14] = 0;  // ...off the curve
     },
     "glyph 1: its last contour is a single point off the curve", 1},
    // Once an endless recursion in the rasteriser.
    {"CompositeContainsItself", [](Font& f) { f.Put16(f.Glyph(3) + 12, 3); },
     "glyph 3: a composite glyph that contains itself", 3},
    {"CompositePastTheGlyphs", [](Font& f) { f.Put16(f.Glyph(3) + 12, 99); },
     "component glyph 99: past the glyph count", 3},
    {"CompositeByMatchingPoints", [](Font& f) { f.Put16(f.Glyph(3) + 10, 0x0021); },
     "placed by matching points, which is not supported", 3},
    {"CompositeOutOfRange", [](Font& f) { f.Put16(f.Glyph(3) + 22, 32767); },
     "placed outside the range of outline coordinates", 3},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenOutlineTest, testing::ValuesIn(BrokenOutlines),
                         [](const auto& info) { return std::string(info.param.name); });

// A font file that exists but cannot be examined must end the search with an error that names the
// path. Falling through to another folder would hide the trouble behind a different font.
TEST(FontHardeningTest, AFontThatCannotBeLookedAtIsNotTakenFromElsewhere) {
    TestSupport::TempFolder folder;
    Engine::Content::SetRoot(folder.path);
    fs::create_directories(folder.path / "fonts");
    // A link loop fails as a folder without permission does; once the system's folder was
    // searched next as though the font were absent.
    const fs::path loop = folder.path / "fonts" / "Looping.ttf";
    // The target is relative to the link's own folder, so the link points at itself and resolving
    // it never ends.
    fs::create_symlink("Looping.ttf", loop);
    try {
        Engine::Fonts::Get("Looping");
        ADD_FAILURE() << "the font was found";
    } catch (const std::runtime_error& e) {
        // The words in brackets are the system's own text for the error ELOOP, so this expectation
        // holds where the C library words it that way.
        EXPECT_NE(
            std::string(e.what()).find("font \"Looping\": " + loop.string() +
                                       ": cannot be looked at (Too many levels of symbolic links)"),
            std::string::npos)
            << e.what();
    }
}

TEST(FontHardeningTest, AFontFilePastTheLimitIsRefusedBeforeReading) {
    TestSupport::TempFolder folder;
    Engine::Content::SetRoot(folder.path);
    fs::create_directories(folder.path / "fonts");
    std::ofstream(folder.path / "fonts" / "HugeFace.ttf").close();
    // Extends the empty file without writing its content, so the test need not produce 32 MiB of
    // data. One byte past the limit is the smallest size that must be refused.
    fs::resize_file(folder.path / "fonts" / "HugeFace.ttf", Engine::Limits::FontFileBytes + 1);
    try {
        Engine::Fonts::Get("HugeFace");
        ADD_FAILURE() << "the font was read";
    } catch (const std::runtime_error& e) {
        // The figures are spelled out: 32 * 1024 * 1024 + 1 = 33554433. A change of the limit has
        // to be made here too. The text also tells this refusal from the one the file's content
        // would earn, since a file of zeros is no font either.
        EXPECT_NE(std::string(e.what()).find(
                      "HugeFace.ttf: 33554433 bytes, past the limit of 32 MiB for fonts"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
