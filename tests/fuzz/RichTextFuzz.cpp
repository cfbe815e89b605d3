// Rich text of labels: tags become styles that every character and glyph quad can index, and
// the layout places them with the default font.
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "fuzz/FuzzTargets.h"

namespace Fuzz {

// The first byte holds options and the rest is the text: bit 0 goes to the parser and bit 1
// chooses the overflow, so 3 sets both and 0 neither.
int RichText(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<Engine::StyledChar> chars;
    std::vector<Engine::TextStyle> styles;
    Engine::ParseRichText(text, true, data[0] & 1, chars, styles);
    FuzzCheck(!styles.empty(), "style 0 is the label's");
    for (const auto& c : chars) FuzzCheck(c.style < styles.size(), "styles index their list");

    // Looked up once, at the first input that is not empty, and kept for later inputs in the same
    // process.
    static Engine::FontFace& regular = Engine::Fonts::Get(Engine::Fonts::Default);
    static Engine::FontFace* bold = Engine::Fonts::BoldOf(Engine::Fonts::Default);
    Engine::TextLayoutSettings settings;
    settings.fontSize = 24.0f;
    settings.bakeSize = 24;
    settings.horizontalOverflow =
        data[0] & 2 ? Engine::HorizontalOverflow::Overflow : Engine::HorizontalOverflow::Wrap;
    settings.area = {0.0f, 0.0f, 200.0f, 120.0f};
    Engine::TextLayoutResult layout;
    Engine::LayoutText(chars, styles, regular, bold, settings, layout);
    for (const auto& q : layout.quads) FuzzCheck(q.style < styles.size(), "quads keep styles");

    std::vector<Engine::StyledChar> plain;
    Engine::ParseRichText(text, false, false, plain, styles);
    // The list still held the first parse's styles, so a count of one also shows that parsing
    // replaces old entries. The quads are checked earlier because their indices refer to that
    // first list.
    FuzzCheck(styles.size() == 1, "plain text has one style");
    return 0;
}

}  // namespace Fuzz
