#include "engine/io/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Engine {

using Json = nlohmann::json;

namespace {
// Converting to nlohmann values recurses: past this depth the value's own text goes to
// nlohmann's parser, which keeps its own stack.
constexpr int MostDepth = 512;
constexpr std::size_t BlockBytes = 16 * 1024;
// The bytes a text runs over without a second look: printable ASCII but quote and backslash.
constexpr std::array<bool, 256> PlainTextBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();
}  // namespace

// Takes well-formed JSON only, without recursion (any depth). Whatever it refuses is refused
// as a whole, so that nlohmann's parser can say what is wrong in its own words. Where it takes
// text, it must build exactly what nlohmann's parser builds: the same kinds of numbers, the
// last of repeated keys, the keys in order.
class JsonParser {
public:
    JsonParser(JsonDocument& document, std::string_view text)
        : _document(document), _at(text.data()), _end(text.data() + text.size()) {}

    bool Document(JsonValue& out) {
        // nlohmann's parser passes over a UTF-8 byte order mark at the very start.
        if (_end - _at >= 3 && std::memcmp(_at, "\xEF\xBB\xBF", 3) == 0) _at += 3;
        SkipSpace();
        if (!Values()) return false;
        out = _scratch.back();
        SkipSpace();
        return _at == _end;
    }

private:
    struct Open {
        bool object;
        std::size_t first;  // its first item in _scratch
        std::string_view key;
        const char* begin;
    };

    // Reads one value, and all values inside it, onto _scratch.
    bool Values() {
        std::string_view key;
        for (;;) {
            if (_at == _end) return false;
            const char* begin = _at;
            if (*_at == '{' || *_at == '[') {
                const bool object = *_at == '{';
                ++_at;
                _open.push_back({object, _scratch.size(), key, begin});
                SkipSpace();
                if (Take(object ? '}' : ']')) {
                    Close();
                } else {
                    if (object && !Key(key)) return false;
                    if (!object) key = {};
                    continue;
                }
            } else {
                JsonValue value;
                if (!Scalar(value)) return false;
                value._key = key;
                SetSource(value, begin);
                _scratch.push_back(value);
            }
            // After a value: a comma, or the end of the lists and objects it ends.
            for (;;) {
                if (_open.empty()) return true;
                SkipSpace();
                const bool object = _open.back().object;
                if (Take(',')) {
                    SkipSpace();
                    if (object && !Key(key)) return false;
                    if (!object) key = {};
                    break;
                }
                if (!Take(object ? '}' : ']')) return false;
                Close();
            }
        }
    }

    bool Key(std::string_view& key) {
        if (_at == _end || *_at != '"' || !String(key)) return false;
        SkipSpace();
        if (!Take(':')) return false;
        SkipSpace();
        return true;
    }

    // Ends the innermost open list or object: its items move to the document's blocks.
    void Close() {
        const Open open = _open.back();
        _open.pop_back();
        auto first = _scratch.begin() + static_cast<std::ptrdiff_t>(open.first);
        auto last = _scratch.end();
        if (open.object) {
            const auto before = [](const JsonValue& a, const JsonValue& b) {
                return a._key < b._key;
            };
            // Objects are small: sorting them in place spares a merge sort its buffer.
            if (last - first <= 16) {
                for (auto it = first; it != last; ++it)
                    std::rotate(std::upper_bound(first, it, *it, before), it, it + 1);
            } else {
                std::stable_sort(first, last, before);
            }
            // Of repeated keys the last stays, as nlohmann's parser assigns them in turn.
            auto kept = first;
            for (auto it = first; it != last; ++it) {
                if (it + 1 != last && (it + 1)->_key == it->_key) continue;
                *kept++ = *it;
            }
            last = kept;
        }
        JsonValue value;
        value._kind = open.object ? JsonValue::Kind::Object : JsonValue::Kind::Array;
        value._key = open.key;
        value._size = static_cast<std::uint32_t>(last - first);
        std::uint16_t height = 0;
        for (auto it = first; it != last; ++it) height = std::max(height, it->_height);
        value._height = height == UINT16_MAX ? height : static_cast<std::uint16_t>(height + 1);
        auto* items =
            static_cast<JsonValue*>(Allocate(sizeof(JsonValue) * value._size, alignof(JsonValue)));
        std::uninitialized_copy(first, last, items);
        value._items = items;
        SetSource(value, open.begin);
        _scratch.erase(_scratch.begin() + static_cast<std::ptrdiff_t>(open.first), _scratch.end());
        _scratch.push_back(value);
    }

    void SetSource(JsonValue& value, const char* begin) const {
        value._source = begin;
        value._sourceSize = static_cast<std::uint32_t>(_at - begin);
    }

    void* Allocate(std::size_t bytes, std::size_t align) {
        std::size_t at = (_used + align - 1) / align * align;
        if (_document._blocks.empty() || at + bytes > _capacity) {
            const std::size_t size = std::max(bytes, BlockBytes);
            _document._blocks.emplace_back(new std::byte[size]);  // left unset: no need
            _capacity = size;
            at = 0;
        }
        _used = at + bytes;
        return _document._blocks.back().get() + at;
    }

    std::string_view Keep(const std::string& text) {
        char* copy = static_cast<char*>(Allocate(text.size(), 1));
        std::memcpy(copy, text.data(), text.size());
        return {copy, text.size()};
    }

    bool Scalar(JsonValue& out) {
        switch (*_at) {
            case '"': {
                std::string_view text;
                if (!String(text)) return false;
                out._kind = JsonValue::Kind::String;
                out._text = text.data();
                out._size = static_cast<std::uint32_t>(text.size());
                return true;
            }
            case 't':
                out._kind = JsonValue::Kind::Bool;
                out._bool = true;
                return Word("true");
            case 'f':
                out._kind = JsonValue::Kind::Bool;
                return Word("false");
            case 'n':
                return Word("null");
            default:
                return Number(out);
        }
    }

    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    bool Take(char c) {
        if (_at == _end || *_at != c) return false;
        ++_at;
        return true;
    }

    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(_end - _at) < word.size() ||
            std::string_view(_at, word.size()) != word)
            return false;
        _at += word.size();
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. Whole numbers are unsigned without a
    // sign and signed with one, and numbers past their range are read as floating point,
    // as nlohmann's parser does; a float past a double's range is its error, one too small
    // for a double is what strtod makes of it.
    bool Number(JsonValue& out) {
        const char* start = _at;
        const bool negative = Take('-');
        if (_at == _end || !Digit(*_at)) return false;
        if (*_at == '0')
            ++_at;
        else
            while (_at != _end && Digit(*_at)) ++_at;
        bool whole = true;
        if (_at != _end && *_at == '.') {
            whole = false;
            ++_at;
            if (_at == _end || !Digit(*_at)) return false;
            while (_at != _end && Digit(*_at)) ++_at;
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            whole = false;
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-')) ++_at;
            if (_at == _end || !Digit(*_at)) return false;
            while (_at != _end && Digit(*_at)) ++_at;
        }
        if (whole) {
            if (negative) {
                if (std::from_chars(start, _at, out._integer).ec == std::errc()) {
                    out._kind = JsonValue::Kind::Integer;
                    return true;
                }
            } else if (std::from_chars(start, _at, out._unsigned).ec == std::errc()) {
                out._kind = JsonValue::Kind::Unsigned;
                return true;
            }
        }
        double value = 0.0;
        const auto read = std::from_chars(start, _at, value);
        if (read.ec == std::errc::result_out_of_range) {
            const std::string copy(start, _at);
            value = std::strtod(copy.c_str(), nullptr);
        } else if (read.ec != std::errc() || read.ptr != _at) {
            return false;
        }
        if (!std::isfinite(value)) return false;
        out._kind = JsonValue::Kind::Float;
        out._float = value;
        return true;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(std::uint32_t& out) {
        if (_end - _at < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(*_at++);
            if (digit < 0) return false;
            out = out * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    bool Escape(std::string& out) {
        if (_at == _end) return false;
        switch (*_at++) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        std::uint32_t c = 0;
        if (!Hex4(c)) return false;
        if (c >= 0xDC00 && c <= 0xDFFF) return false;  // a low surrogate alone
        if (c >= 0xD800 && c <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, c);
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates,
    // nothing past U+10FFFF), copied.
    bool Utf8(std::string* out) {
        const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(_at[i]); };
        const unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (_end - _at < length || byte(1) < low || byte(1) > high) return false;
        for (int i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        if (out) out->append(_at, static_cast<std::size_t>(length));
        _at += length;
        return true;
    }

    // A text as a view into the document's text, or, when it holds escapes, into a copy made
    // in the document's blocks.
    bool String(std::string_view& out) {
        ++_at;  // the opening quote
        const char* start = _at;
        bool copied = false;
        std::string& text = _scratchText;
        for (;;) {
            const char* run = _at;
            while (_at != _end && PlainTextBytes[static_cast<unsigned char>(*_at)]) ++_at;
            if (copied) text.append(run, static_cast<std::size_t>(_at - run));
            if (_at == _end) return false;
            const unsigned char c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                out = copied ? Keep(text)
                             : std::string_view(start, static_cast<std::size_t>(_at - start));
                ++_at;
                return true;
            }
            if (c == '\\') {
                if (!copied) {
                    text.assign(start, static_cast<std::size_t>(_at - start));
                    copied = true;
                }
                ++_at;
                if (!Escape(text)) return false;
            } else if (c < 0x20 || !Utf8(copied ? &text : nullptr)) {
                return false;  // a control character, or bytes that are no UTF-8
            }
        }
    }

    JsonDocument& _document;
    const char* _at;
    const char* _end;
    std::vector<JsonValue> _scratch;  // the values of the lists and objects still open
    std::vector<Open> _open;
    std::string _scratchText;
    std::size_t _used = 0, _capacity = 0;
};

JsonDocument::JsonDocument(std::string text)
    : _text(std::make_unique<std::string>(std::move(text))) {
    if (JsonParser(*this, *_text).Document(_root)) return;
    _blocks.clear();
    // Throws what it would have thrown on its own. Should it take text the quick reader
    // refused, its own rendering of the value is read instead.
    std::string again = Json::parse(*_text).dump();
    *_text = std::move(again);
    if (!JsonParser(*this, *_text).Document(_root))
        throw std::runtime_error(
            "JSON text that nlohmann's parser takes and the quick reader does not");
}

JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

Json ToJson(const JsonValue& value) {
    if (value._height >= MostDepth)
        return Json::parse(std::string_view(value._source, value._sourceSize));
    switch (value._kind) {
        case JsonValue::Kind::Null:
            return nullptr;
        case JsonValue::Kind::Bool:
            return value._bool;
        case JsonValue::Kind::Integer:
            return value._integer;
        case JsonValue::Kind::Unsigned:
            return value._unsigned;
        case JsonValue::Kind::Float:
            return value._float;
        case JsonValue::Kind::String:
            return std::string(value.Text());
        case JsonValue::Kind::Array: {
            Json out = Json::array();
            auto& array = out.get_ref<Json::array_t&>();
            array.reserve(value._size);
            for (const JsonValue& item : value.Items()) array.push_back(ToJson(item));
            return out;
        }
        case JsonValue::Kind::Object: {
            Json out = Json::object();
            auto& object = out.get_ref<Json::object_t&>();
            // Members come sorted and once each: each goes in at the end.
            for (const JsonValue& member : value.Items())
                object.emplace_hint(object.end(), std::string(member._key), ToJson(member));
            return out;
        }
    }
    return nullptr;
}

namespace {

void Release(Json& value, int depth) {
    if (depth >= MostDepth) return;
    if (value.is_array()) {
        auto& array = value.get_ref<Json::array_t&>();
        for (Json& item : array) Release(item, depth + 1);
        array.clear();
    } else if (value.is_object()) {
        auto& object = value.get_ref<Json::object_t&>();
        for (auto& [key, item] : object) Release(item, depth + 1);
        object.clear();
    }
}

}  // namespace

void ReleaseJson(Json& value) {
    Release(value, 0);
    value = nullptr;
}

Json ParseJsonText(std::string_view text) {
    return ToJson(JsonDocument(std::string(text)).Root());
}

}  // namespace Engine
