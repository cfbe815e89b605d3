// Cooked glyphs: a face that reads them draws the rasteriser's very pictures, and a file that
// is damaged, of another version or made for another font is not trusted.
#include "engine/ui/CookedGlyphs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/Content.h"
#include "engine/ui/Font.h"
#include "tests/support/GlyphPicture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace Engine;

namespace {

using TestSupport::Picture;

// The atlases are kept in this order, and later tests use atlases[1] for 37 pixels. Sizes 38 and
// 41 must stay out of the list, since tests rely on the file lacking them.
constexpr int Sizes[] = {16, 37, 253};
// 'z' and 'Q' must stay out: tests use them as glyphs the cooked file does not hold.
constexpr char32_t Characters[] = {U'A', U'g', U'9', U'!', U'\u00e9'};

// A cooked file of the default face's glyphs at a few sizes, from atlases of the test's own.
class CookedGlyphsTest : public testing::Test {
protected:
    void SetUp() override {
        // These atlases rasterise on their own, so their pictures serve as the reference for what
        // is read back. They are members because the tests compare with them after the file is
        // written.
        for (int size : Sizes) atlases.push_back(std::make_unique<GlyphAtlas>(face, size));
        CookedGlyphs::Face cooked{Key(), {}};
        for (std::size_t s = 0; s < atlases.size(); ++s)
            for (char32_t c : Characters) {
                const int index = face.GlyphIndex(c);
                // A record is found again by its pixel size and glyph index, so the index comes
                // from the face and not from the character code.
                cooked.glyphs.push_back({Sizes[s], index, atlases[s]->Glyph(index)});
            }
        CookedGlyphs::Write(file, std::span(&cooked, 1));
    }

    // The key is computed from the bytes of the font file, which ties the cooked glyphs to the
    // font's content rather than to its path.
    std::uint64_t Key() const {
        std::ifstream in(face.File(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return CookedGlyphs::FontKey(bytes);
    }

    // The file with one change made to its bytes.
    void Change(const std::function<void(std::string&)>& change) const {
        // The whole file is read and closed before it is opened for writing. Truncating matters
        // when the change shortens the bytes: otherwise the old tail would remain.
        std::ifstream in(file, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        in.close();
        change(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // This face is shared with the rest of the process, so a test that changes its cooked glyphs
    // has to put them back.
    FontFace& face = Fonts::Get(Fonts::Default);
    std::vector<std::unique_ptr<GlyphAtlas>> atlases;
    TestSupport::TempFolder folder{"tr-cooked"};
    // Must be declared after the folder, because members are initialised in the order of their
    // declaration.
    std::filesystem::path file = folder / "glyphs.cooked";
};

TEST_F(CookedGlyphsTest, AFaceThatReadsThemDrawsTheRasterisersPictures) {
    // A second face over the same font file, so that reading the cooked glyphs leaves the shared
    // face as it was.
    FontFace reader(face.File());
    reader.ReadCookedGlyphs(file);
    ASSERT_NE(reader.Cooked(), nullptr);
    // Three sizes of five characters make 15 glyphs.
    EXPECT_EQ(reader.Cooked()->GlyphCount(), std::size(Sizes) * std::size(Characters));
    for (std::size_t s = 0; s < atlases.size(); ++s)
        for (char32_t c : Characters) {
            const int index = face.GlyphIndex(c);
            const AtlasGlyph made = atlases[s]->Glyph(index);
            const AtlasGlyph cooked = reader.Glyph(Sizes[s], index);
            // The pictures would match even if the reader had rasterised them itself; only the
            // address of the page shows that they came from the file.
            EXPECT_EQ(cooked.texture, &reader.Cooked()->Page()) << "rasterised, not read";
            EXPECT_EQ(cooked.offset, made.offset);
            EXPECT_EQ(cooked.size, made.size);
            EXPECT_EQ(Picture(cooked), Picture(made)) << Sizes[s] << " px, U+" << int(c);
        }
    // Sizes and glyphs the file lacks are the atlases' as before.
    const int z = face.GlyphIndex(U'z');
    // Here the size is in the file but the glyph is not; with 38 pixels below it is the other way
    // round.
    EXPECT_NE(reader.Glyph(37, z).texture, &reader.Cooked()->Page());
    EXPECT_EQ(Picture(reader.Glyph(37, z)), Picture(atlases[1]->Glyph(z)));
    EXPECT_NE(reader.Glyph(38, face.GlyphIndex(U'A')).texture, &reader.Cooked()->Page());
}

TEST_F(CookedGlyphsTest, AnotherFontFindsNone) {
    FontFace bold(Fonts::Candidates("DejaVuSans-Bold").back());
    TestSupport::LogCapture log;
    // The file is whole but its key belongs to another font. That is no damage, so it is passed
    // over without a log line, and the bold face still draws.
    bold.ReadCookedGlyphs(file);
    EXPECT_EQ(bold.Cooked(), nullptr);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(bold.Glyph(37, bold.GlyphIndex(U'A')).texture != nullptr);
}

// What a run drew, written at its exit, is what the next run reads: the glyphs it rasterised
// and those it had read cooked itself.
TEST_F(CookedGlyphsTest, WhatARunDrewIsWhatTheNextRunReads) {
    face.ReadCookedGlyphs(file);  // as a run finds the build's file
    // A destructor restores the shared face, so it happens even when an ASSERT leaves the test
    // early.
    struct Restore {
        FontFace& face;
        ~Restore() { face.ReadCookedGlyphs(Content::PathOf(CookedGlyphs::ContentName)); }
    } restore{face};
    ASSERT_NE(face.Cooked(), nullptr);
    const int q = face.GlyphIndex(U'Q'), a = face.GlyphIndex(U'A');
    // The file has no 41 pixel glyphs, so this one is rasterised by the face. The 'A' at 37 pixels
    // is not asked of the face at all here, yet it must reach the written file because the face
    // had read it cooked.
    const AtlasGlyph drawn = face.Glyph(41, q);
    const std::filesystem::path written = folder / "written.cooked";
    Fonts::WriteCookedGlyphs(written);

    FontFace next(face.File());
    next.ReadCookedGlyphs(written);
    ASSERT_NE(next.Cooked(), nullptr);
    // One glyph the run drew and one it had only read: both have to come from the new file's page
    // with their offset and picture unchanged.
    for (const auto& [size, glyph, before] :
         {std::tuple(41, q, drawn), std::tuple(37, a, atlases[1]->Glyph(a))}) {
        const AtlasGlyph read = next.Glyph(size, glyph);
        EXPECT_EQ(read.texture, &next.Cooked()->Page()) << size << " px: left out";
        EXPECT_EQ(read.offset, before.offset);
        EXPECT_EQ(Picture(read), Picture(before)) << size << " px";
    }
}

// The change works on the file's bytes in place and may also alter their length.
struct Damage {
    const char* name;
    std::function<void(std::string&)> change;
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class CookedGlyphsDamageTest : public CookedGlyphsTest,
                               public testing::WithParamInterface<Damage> {};

TEST_P(CookedGlyphsDamageTest, IsReportedAndNotTrusted) {
    // The damage has to be done before the reader opens the file. Unlike a file for another font,
    // a damaged one must be named in the log.
    Change(GetParam().change);
    FontFace reader(face.File());
    TestSupport::LogCapture log;
    reader.ReadCookedGlyphs(file);
    EXPECT_EQ(reader.Cooked(), nullptr);
    EXPECT_TRUE(log.Contains(file.string())) << "the file is not named";
    EXPECT_TRUE(log.Contains("rasterised instead"));
    // Drawn all the same.
    const int a = face.GlyphIndex(U'A');
    EXPECT_EQ(Picture(reader.Glyph(37, a)), Picture(atlases[1]->Glyph(a)));
}

// Flipping bits with a non-zero mask guarantees that the byte differs from what was written. The
// fixed offsets depend on the layout of the file and must move with it. The names hold spaces,
// which GoogleTest does not allow in test names, so the cases are numbered and PrintTo shows the
// names.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CookedGlyphsDamageTest,
    testing::Values(Damage{"a page's byte", [](std::string& b) { b[b.size() - 700] ^= 0x40; }},
                    Damage{"a glyph record's byte",
                           [](std::string& b) { b[32 + 40 + 24 * 3 + 8] ^= 1; }},
                    Damage{"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
                    Damage{"another version", [](std::string& b) { b[8] ^= 0x7F; }},
                    Damage{"not a cooked file", [](std::string& b) { b.replace(0, 4, "PNG!"); }},
                    Damage{"empty", [](std::string& b) { b.clear(); }}));

}  // namespace
