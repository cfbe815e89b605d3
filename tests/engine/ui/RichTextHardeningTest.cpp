// Rich text with more styles than a 16-bit index holds, and tags that never close.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace {

using Engine::Color;
using Engine::ParseRichText;
using Engine::StyledChar;
using Engine::TextStyle;

TEST(RichTextHardeningTest, EveryCharacterKeepsItsColourPastSixtyFiveThousandStyles) {
    constexpr int Count = 70'000;
    const auto colourOf = [](int i) { return static_cast<unsigned>(i) * 239u & 0xFFFFFFu; };
    std::string text;
    char tag[32];
    for (int i = 0; i < Count; ++i) {
        std::snprintf(tag, sizeof tag, "<color=#%06X>x</color>", colourOf(i));
        text += tag;
    }
    std::vector<StyledChar> chars;
    std::vector<TextStyle> styles;
    ParseRichText(text, true, false, chars, styles);
    ASSERT_EQ(chars.size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(styles.size(), static_cast<std::size_t>(Count) + 1) << "one style a colour";
    for (int i = 0; i < Count; ++i) {
        // Once the index wrapped at 65,536 and later characters took early colours.
        const TextStyle& style = styles.at(chars[i].style);
        const unsigned c = colourOf(i);
        ASSERT_TRUE(style.hasColor) << i;
        ASSERT_EQ(style.color,
                  Color((c >> 16) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f))
            << "character " << i;
    }
}

TEST(RichTextHardeningTest, OpeningBracketsWithoutAnEndAreText) {
    const std::string text(100'000, '<');
    std::vector<StyledChar> chars;
    std::vector<TextStyle> styles;
    ParseRichText(text + "<b>bold</b>", true, false, chars, styles);
    ASSERT_EQ(chars.size(), text.size() + 4);
    EXPECT_EQ(chars.front().code, U'<');
    EXPECT_EQ(chars.front().style, 0u);
    // The last '<' before "<b>" opens no tag; "<b>" does.
    EXPECT_EQ(chars[text.size()].code, U'b');
    EXPECT_TRUE(styles.at(chars[text.size()].style).bold);
}

}  // namespace
