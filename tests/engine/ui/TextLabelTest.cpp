/*
 * Checks text from its markup to the glyphs laid out in a rectangle. The rich text cases turn the
 * parser's characters and styles into two strings of equal length, so that a whole result can be
 * compared at a glance. The label tests build a label on the fixture's canvas and judge the layout
 * by line counts and by the box around its glyph quads. Two of them change the display first,
 * since the pixel size of a glyph depends on the canvas scale, and run frames for that to take
 * effect. The last ones check that bad fonts, textures and field values are refused with errors
 * that say where and what.
 */
#include <gtest/gtest.h>

#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLabel.h"
#include "support/TempFolder.h"
#include "support/UiFixture.h"

using namespace Engine;

namespace {

// One letter per character of the visible text: '.' plain, 'B' bold, 'r' red, 'b' blue,
// 'g' the #00FF80 green, 'R' bold red.
std::string Styles(const std::vector<StyledChar>& chars, const std::vector<TextStyle>& styles) {
    std::string out;
    for (const StyledChar& c : chars) {
        // A character carries only an index; its colour and weight are in the style list from the
        // same parse.
        const TextStyle& s = styles[c.style];
        char code = '.';
        if (s.hasColor) {
            // Red and blue are compared exactly, as their channels are 0 or 1. The green has a
            // channel of 128/255 and gets a tolerance. A colour that no case expects becomes '?',
            // which matches no expected string. Bold shows only on red and on uncoloured text.
            if (s.color == Color(1, 0, 0, 1))
                code = s.bold ? 'R' : 'r';
            else if (s.color == Color(0, 0, 1, 1))
                code = 'b';
            else if (std::abs(s.color.g - 1.0f) < 1e-3f &&
                     std::abs(s.color.b - 128 / 255.0f) < 1e-3f)
                code = 'g';
            else
                code = '?';
        } else if (s.bold) {
            code = 'B';
        }
        out += code;
    }
    return out;
}

std::string Visible(const std::vector<StyledChar>& chars) {
    std::string out;
    // Anything beyond ASCII becomes one '#', which keeps one letter per character however many
    // UTF-8 bytes it took.
    for (const StyledChar& c : chars) out += c.code < 128 ? char(c.code) : '#';
    return out;
}

// The last two strings must be equally long, one style letter for each visible character.
struct RichCase {
    const char* text;
    const char* visible;
    const char* styles;
};

TEST(RichTextTest, TagsStyleTheTextAndAnythingElseIsShown) {
    // A closing tag returns to the style outside it: in "abc" the c is red again after the blue b.
    // A bold tag left open lasts to the end of the text. Unknown tags, unknown colours, a
    // five-digit colour and a closing tag with nothing open are shown as typed. The last case has
    // ten bytes but six characters.
    const RichCase cases[] = {
        {"a <b>bold</b> word", "a bold word", "..BBBB....."},
        {"<color=red>red</color>!", "red!", "rrr."},
        {"<color=RED>x</color>", "x", "r"},
        {"<color=#00FF80>go</color>", "go", "gg"},
        {"<color=\"blue\">b</color>", "b", "b"},
        {"<color=red>a<color=blue>b</color>c</color>", "abc", "rbr"},
        {"<b><color=red>x</color></b>", "x", "R"},
        {"<b>open to the end", "open to the end", "BBBBBBBBBBBBBBB"},
        {"<i>kept</i>", "<i>kept</i>", "..........."},
        {"</b>", "</b>", "...."},
        {"<color=nope>x</color>", "<color=nope>x</color>", "....................."},
        {"<color=#12345>x", "<color=#12345>x", "..............."},
        {"1 < 2 > 0", "1 < 2 > 0", "........."},
        {"no end <b", "no end <b", "........."},
        {"caf\xC3\xA9 \xF0\x9F\x99\x82", "caf# #", "......"},
    };
    // Both lists are reused from case to case, so the parser has to replace their contents rather
    // than add to them.
    std::vector<StyledChar> chars;
    std::vector<TextStyle> styles;
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.text);
        ParseRichText(c.text, true, false, chars, styles);
        EXPECT_EQ(Visible(chars), c.visible);
        EXPECT_EQ(Styles(chars, styles), c.styles);
    }
    ParseRichText("<b>x</b>", false, false, chars, styles);  // rich text off: all shown
    EXPECT_EQ(Visible(chars), "<b>x</b>");
    // A lead byte without its continuation gives one replacement character and is not dropped.
    ParseRichText("\xC3", true, false, chars, styles);  // cut short
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].code, U'\xFFFD');
}

class TextLabelTest : public UiTest::UiFixture {
protected:
    // The label has no parent of its own given and keeps the default alignment and overflow, so
    // tests set whatever else they depend on.
    TextLabel& MakeLabel(glm::vec2 size, const std::string& text) {
        UiRect& rect = MakeRect("Label", nullptr, {.sizeDelta = size});
        auto& label = rect.Owner().AddComponent<TextLabel>();
        label.SetText(text);
        label.SetFontSize(32);
        return label;
    }
    // The box around the glyph quads, in the label's local space.
    static Rect Ink(const TextLayoutResult& layout) {
        // The corners start inside out, so the first quad sets both. Without quads the width stays
        // at about -2e9 and would pass any upper limit, so the text measured must have glyphs.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& q : layout.quads) {
            lo = glm::min(lo, q.rect.Min());
            hi = glm::max(hi, q.rect.Max());
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

TEST_F(TextLabelTest, LongTextWrapsAtSpacesAndOverflowKeepsOneLine) {
    TextLabel& label = MakeLabel({300, 400}, "the quick brown fox jumps over the lazy dog again");
    // No frame is run after the text is set: asking for the line count is enough to bring the
    // layout up to date.
    EXPECT_GT(label.LineCount(), 1);
    EXPECT_LE(Ink(label.Layout()).width, 300.0f);

    label.SetHorizontalOverflow(HorizontalOverflow::Overflow);
    EXPECT_EQ(label.LineCount(), 1);
    EXPECT_GT(label.PreferredSize().x, 300.0f);

    label.SetText("one\ntwo\n\nfour");
    // The empty line between the two breaks counts as well.
    EXPECT_EQ(label.LineCount(), 4);

    // A word longer than the line breaks inside itself rather than overflowing.
    label.SetHorizontalOverflow(HorizontalOverflow::Wrap);
    // Forty letters without a space leave no place to wrap except within the word.
    label.SetText(std::string(40, 'w'));
    EXPECT_GT(label.LineCount(), 1);
    EXPECT_LE(Ink(label.Layout()).width, 300.5f);
}

TEST_F(TextLabelTest, LinesThatDoNotFitAreTruncatedUnlessVerticalOverflowIsOn) {
    TextLabel& label = MakeLabel({400, 80}, "one\ntwo\nthree\nfour");  // about two lines of 32
    // LineCount includes the lines that were cut off; VisibleLineCount has only those that are
    // kept.
    EXPECT_EQ(label.LineCount(), 4);
    EXPECT_EQ(label.VisibleLineCount(), 2);
    // Local coordinates start at the rectangle's centre, so its bottom edge is at -80 / 2 = -40.
    EXPECT_GE(Ink(label.Layout()).y, -40.0f);  // nothing below the rectangle

    label.SetVerticalOverflow(VerticalOverflow::Overflow);
    EXPECT_EQ(label.VisibleLineCount(), 4);
}

struct AlignCase {
    TextAnchor anchor;
    float column;  // 0 left, 0.5 centre, 1 right
    float row;     // 1 top, 0.5 middle, 0 bottom
};

TEST_F(TextLabelTest, AlignmentPlacesTheTextInTheRectangle) {
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, 0, 1},      {TextAnchor::UpperCenter, 0.5f, 1},
        {TextAnchor::MiddleRight, 1, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerLeft, 0, 0},      {TextAnchor::LowerRight, 1, 0},
    };
    TextLabel& label = MakeLabel({400, 200}, "HIH");  // capitals: ink from baseline to cap height
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        label.SetAlignment(c.anchor);
        const Rect ink = Ink(label.Layout());
        // The slack is the room left over beside the ink, and the anchor decides how it is shared
        // out. Ink 60 wide leaves 340: centred it starts at -200 + 170 = -30, and on the right at
        // -200 + 340 = 140, so that it ends at the edge, 200.
        const float slackX = 400 - ink.width, slackY = 200 - ink.height;
        // Side bearings and the space above capitals and below the baseline are small.
        EXPECT_NEAR(ink.x - (-200 + slackX * c.column), 0.0f, 6.0f);
        EXPECT_NEAR(ink.y - (-100 + slackY * c.row), 0.0f, 12.0f);
    }
}

TEST_F(TextLabelTest, GlyphsAreBakedAtTheSizeTheyShowOnScreen) {
    Display display({1080, 1920});  // the canvas scales by 1.5
    // This frame lets the canvas take on the new display size before the label is made; the one
    // after lays the label out at that scale.
    Frame();
    TextLabel& label = MakeLabel({400, 100}, "A");
    Frame();
    const GlyphQuad& quad = label.Layout().quads.at(0);
    // The atlas page holds the glyph at 48 pixels: its picture is 1.5 times its size in UI units.
    EXPECT_NEAR(quad.texels.height / quad.rect.height, 1.5f, 0.01f);
}

// Nothing draws headless, so a label whose text changed while it was hidden is laid out in
// step 10 of the frame it is shown: a headless run's atlases then hold every glyph it shows,
// which is what the build cooks.
TEST_F(TextLabelTest, ALabelChangedWhileHiddenIsLaidOutOnceShownWithoutBeingDrawn) {
    FontFace& face = Fonts::Get(Fonts::Default);
    TestSupport::TempFolder folder{"tr-label-cook"};
    // There is no such file, so the shared face is left without cooked glyphs. Otherwise a 'Q'
    // read from the build's file could pass for one rasterised here.
    face.ReadCookedGlyphs(folder / "none.cooked");  // every glyph rasterised by this run
    // Gives the shared face its cooked glyphs back, also when an ASSERT ends the test early.
    struct Restore {
        FontFace& face;
        ~Restore() { face.ReadCookedGlyphs(Content::PathOf(CookedGlyphs::ContentName)); }
    } restore{face};
    Display display({1080, 1920});  // the canvas scales by 1.5: 118 shows at 177 pixels
    TextLabel& label = MakeLabel({400, 300}, "");
    label.SetFontSize(118);
    Frame();
    // The text changes only while the label is hidden, after a frame in which it was shown empty.
    // The last frame is therefore the one that has to lay out the 'Q'. The test must not call
    // Layout() or LineCount() itself, as they would do that work on demand.
    label.Owner().SetActive(false);
    label.SetText("Q");
    Frame();
    label.Owner().SetActive(true);
    Frame();

    const std::filesystem::path written = folder / "written.cooked";
    Fonts::WriteCookedGlyphs(written);
    FontFace next(face.File());
    next.ReadCookedGlyphs(written);
    ASSERT_NE(next.Cooked(), nullptr);
    // Looked up by the size on screen, 118 * 1.5 = 177, and not by the font size of the label.
    EXPECT_NE(next.Cooked()->Find(177, face.GlyphIndex(U'Q')), nullptr);
}

TEST_F(TextLabelTest, AnUnknownFontIsAnErrorNamingIt) {
    TextLabel& label = MakeLabel({100, 100}, "x");
    try {
        label.SetFont("NoSuchFont");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("font \"NoSuchFont\" not found (looked for "),
                  std::string::npos)
            << e.what();
    }
    // The failed call must leave the label with the font it had.
    EXPECT_EQ(label.FontName(), "DejaVuSans");  // unchanged
}

// The message is a fragment to be found in the error, so parts that vary, such as the folders
// searched, are left out.
struct BrokenField {
    const char* component;
    const char* message;
};

TEST_F(TextLabelTest, MissingFontsAndTexturesAreLoadErrorsNamingFileObjectAndValue) {
    const BrokenField cases[] = {
        {R"({"type": "Engine.TextLabel", "font": "Nope"})",
         "broken.json: object 'Canvas/Thing', component Engine.TextLabel, field \"font\": font "
         "\"Nope\" not found"},
        {R"({"type": "Engine.UiImage", "texture": "textures/none.png"})",
         "broken.json: object 'Canvas/Thing', component Engine.UiImage, field \"texture\": texture "
         "\"textures/none.png\": no file "},
        {R"({"type": "Engine.TextLabel", "alignment": "Middle"})",
         "field \"alignment\": unknown value \"Middle\" (known: UpperLeft, UpperCenter"},
        {R"({"type": "Engine.UiRect", "pivot": [0.5]})",
         "field \"pivot\": expected a list of 2 numbers"},
    };
    for (const BrokenField& c : cases) {
        SCOPED_TRACE(c.component);
        // Puts the component on a child of the canvas, which is why the errors speak of
        // 'Canvas/Thing'. The scene is passed as text; "broken.json" is just the name the errors
        // give it.
        const std::string scene = std::string(R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Engine.Canvas"}], "children": [{"name": "Thing", "components": [)") +
                                  c.component + "]}]}]}";
        try {
            SceneLoader::StageText(world, scene, "broken.json");
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test at the
            // first scene that loads.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
