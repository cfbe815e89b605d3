/*
 * Turns a label's UTF-8 text into characters that each hold an index into a list of styles. One
 * loop walks the text: a recognised tag changes the bold depth or the colour stack and yields no
 * character, and anything else is decoded to one code point in the current style. Styles are
 * shared by contents, so one that comes back after a closing tag gets its earlier index. The
 * working lists outlive a call, so calls must not overlap.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Engine {
namespace {

template <class T>
std::vector<T> Room(std::size_t items) {
    std::vector<T> list;
    list.reserve(items);
    return list;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Names are in lower case because ParseTagColor lowers the value before comparing. The count must
// match the entries: a larger one would leave entries with an empty name, which an empty value
// would match.
constexpr std::array<NamedColor, 23> ColorNames = {{
    {"aqua", Rgb(0, 255, 255)},    {"black", Rgb(0, 0, 0)},           {"blue", Rgb(0, 0, 255)},
    {"brown", Rgb(165, 42, 42)},   {"cyan", Rgb(0, 255, 255)},        {"darkblue", Rgb(0, 0, 160)},
    {"fuchsia", Rgb(255, 0, 255)}, {"gray", Rgb(128, 128, 128)},      {"green", Rgb(0, 128, 0)},
    {"grey", Rgb(128, 128, 128)},  {"lightblue", Rgb(173, 216, 230)}, {"lime", Rgb(0, 255, 0)},
    {"magenta", Rgb(255, 0, 255)}, {"maroon", Rgb(128, 0, 0)},        {"navy", Rgb(0, 0, 128)},
    {"olive", Rgb(128, 128, 0)},   {"orange", Rgb(255, 165, 0)},      {"purple", Rgb(128, 0, 128)},
    {"red", Rgb(255, 0, 0)},       {"silver", Rgb(192, 192, 192)},    {"teal", Rgb(0, 128, 128)},
    {"white", Rgb(255, 255, 255)}, {"yellow", Rgb(255, 255, 0)},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One code point from UTF-8 at `at`, which moves past it.
char32_t DecodeUtf8(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // The last byte needed is at `at + extra`. A bad sequence gives up one byte at a time, so E2
    // 82 at the end of a text becomes two U+FFFD: one for the lead, one for the stray continuation
    // byte.
    if (at + extra >= s.size()) {  // cut short
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 130, then 8364,
        // which is U+20AC.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += extra + 1;
    return code;
}

enum class TagKind { None, BoldOpen, BoldClose, ColorOpen, ColorClose };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    std::size_t length = 0;  // bytes, brackets included
};

// The tag starting at s[at] == '<' and ending at s[close] == '>' (npos: none), or kind None
// when it is not one of ours.
Tag ReadTag(std::string_view s, std::size_t at, std::size_t close) {
    if (close == std::string_view::npos) return {};
    const std::string_view body = s.substr(at + 1, close - at - 1);
    Tag tag;
    tag.length = close - at + 1;
    if (body == "b") {
        tag.kind = TagKind::BoldOpen;
    } else if (body == "/b") {
        tag.kind = TagKind::BoldClose;
    } else if (body == "/color") {
        tag.kind = TagKind::ColorClose;
    } else if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        // Quotes come off as a pair; the size test keeps a single quote mark from counting as
        // both.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const auto color = ParseTagColor(value);
        if (!color) return {};
        tag.kind = TagKind::ColorOpen;
        tag.color = *color;
    } else {
        return {};
    }
    return tag;
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        // i runs 0, 2, 4 and, with alpha, 6, reading the pair after it into channel i / 2: in
        // #FF8000, i = 2 reads 80, which gives 128 / 255. Without a fourth pair alpha stays 1.
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
            const int hi = HexDigit(value[i + 1]), lo = HexDigit(value[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    std::string lower(value);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const NamedColor& n : ColorNames)
        if (n.name == lower) return n.color;
    return std::nullopt;
}

void ParseRichText(std::string_view text, bool rich, bool bold, std::vector<StyledChar>& chars,
                   std::vector<TextStyle>& styles) {
    chars.clear();
    styles.clear();
    styles.push_back({bold, false, {}});
    // Bold is a depth and colours are a stack, kept apart, so the two kinds of tag may close in
    // either order, and closing an inner colour brings back the outer one.
    int boldDepth = 0;
    std::uint32_t current = 0;
    // Kept from one parse to the next, so that parsing a label's new text allocates nothing
    // once these have grown to the texts' needs (labels are parsed on the frame's thread).
    static std::vector<Color> colorStack = Room<Color>(TextRoom / 32);  // open <color> tags
    // Styles by their contents, sorted, so that a text of many tags is not a search of every
    // style at every tag.
    using StyleKey = std::tuple<bool, bool, float, float, float, float>;
    static auto known = Room<std::pair<StyleKey, std::uint32_t>>(TextRoom / 32);
    colorStack.clear();
    known.clear();
    known.push_back({StyleKey{bold, false, 0, 0, 0, 0}, 0});

    // Makes `current` the style that the open tags now give. In a bold label a bold tag finds
    // style 0 again, as its key is the same.
    const auto restyle = [&] {
        const bool hasColor = !colorStack.empty();
        const Color c = hasColor ? colorStack.back() : Color();
        // hasColor is part of the key, so a tag colour of #00000000 stays apart from having no
        // colour, where the four numbers are zero too.
        const StyleKey key{bold || boldDepth > 0, hasColor,
                           hasColor ? c.r : 0.0f, hasColor ? c.g : 0.0f,
                           hasColor ? c.b : 0.0f, hasColor ? c.a : 0.0f};
        auto it =
            std::lower_bound(known.begin(), known.end(), key,
                             [](const auto& entry, const StyleKey& k) { return entry.first < k; });
        if (it == known.end() || key < it->first) {  // equivalence, as an ordered map has it
            // The insert shifts entries of `known`, but `styles` grows at its end, so indices
            // already given to characters stay right.
            it = known.insert(it, {key, static_cast<std::uint32_t>(styles.size())});
            styles.push_back({std::get<0>(key), hasColor, hasColor ? c : Color()});
        }
        current = it->second;
    };

    std::size_t at = 0;
    // The next '>' at or after `at`: found once per stretch, not once per '<'.
    std::size_t close = rich ? text.find('>') : std::string_view::npos;
    while (at < text.size()) {
        if (rich && text[at] == '<') {
            // A '>' still ahead serves several '<' in turn, and once none is left the search is
            // not repeated.
            if (close != std::string_view::npos && close < at) close = text.find('>', at);
            const Tag tag = ReadTag(text, at, close);
            bool used = true;
            switch (tag.kind) {
                case TagKind::BoldOpen:
                    ++boldDepth;
                    break;
                case TagKind::BoldClose:
                    used = boldDepth > 0;
                    if (used) --boldDepth;
                    break;
                case TagKind::ColorOpen:
                    colorStack.push_back(tag.color);
                    break;
                case TagKind::ColorClose:
                    used = !colorStack.empty();
                    if (used) colorStack.pop_back();
                    break;
                case TagKind::None:
                    used = false;
                    break;
            }
            if (used) {
                restyle();
                at += tag.length;
                continue;
            }
        }
        // A refused tag loses just its '<' here and the rest goes through the loop again, so a
        // real tag starting inside it is still found.
        chars.push_back({DecodeUtf8(text, at), current});
    }
}

}  // namespace Engine
