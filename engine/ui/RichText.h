// Rich text of text labels: the tags <b>...</b>, <color=NAME>...</color> and
// <color=#RRGGBB>...</color> (also #RRGGBBAA) turn into styles of the characters between
// them; tags nest; a tag that is not one of these, a colour that is not known and a closing
// tag without its opening one are shown as text. Plain functions over caller-owned lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

struct TextStyle {
    bool bold = false;
    bool hasColor = false;  // else the label's colour
    Color color;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct StyledChar {
    char32_t code = 0;
    std::uint32_t style = 0;  // index into the style list (a text can hold any number)
};

// Characters of the longest text a screen is expected to show: the scratch lists shared by
// parsing and layout are made this big at once (a longer text still works, growing them).
inline constexpr std::size_t TextRoom = 512;

// Decodes UTF-8 (bad bytes become U+FFFD) and, when `rich`, the tags. Style 0 is the label's
// own (bold when `bold`). Both lists are cleared first.
void ParseRichText(std::string_view text, bool rich, bool bold, std::vector<StyledChar>& chars,
                   std::vector<TextStyle>& styles);

// A colour of a <color=...> tag: a name (red, blue, ...; case ignored) or #RRGGBB(AA).
std::optional<Color> ParseTagColor(std::string_view value);

}  // namespace Engine
