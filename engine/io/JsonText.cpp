#include "engine/io/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace Engine {
namespace {

using Json = nlohmann::json;

// Recursion stops here; deeper text goes to nlohmann's parser, which keeps its own stack.
constexpr int MostDepth = 512;

// Takes well-formed JSON only. Whatever it refuses (bad text, and the few well-formed
// things it leaves alone) is refused as a whole, never half read, so that nlohmann's parser
// can say what is wrong in its own words. Where it takes text, it must build exactly what
// nlohmann's parser builds: the same kinds of numbers, the last of repeated keys.
class Parser {
public:
    explicit Parser(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return _at == _end;
    }

private:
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

    bool Value(Json& out, int depth) {
        if (_at == _end) return false;
        switch (*_at) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return Word("true") && (out = true, true);
            case 'f':
                return Word("false") && (out = false, true);
            case 'n':
                return Word("null") && (out = nullptr, true);
            default:
                return Number(out);
        }
    }

    bool Object(Json& out, int depth) {
        if (depth >= MostDepth) return false;
        ++_at;
        out = Json::object();
        auto& object = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (Take('}')) return true;
        for (;;) {
            std::string key;
            if (_at == _end || *_at != '"' || !String(key)) return false;
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            if (!Value(object[std::move(key)], depth + 1)) return false;
            SkipSpace();
            if (Take('}')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    bool Array(Json& out, int depth) {
        if (depth >= MostDepth) return false;
        ++_at;
        out = Json::array();
        auto& array = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (Take(']')) return true;
        for (;;) {
            array.emplace_back();
            if (!Value(array.back(), depth + 1)) return false;
            SkipSpace();
            if (Take(']')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. Whole numbers are unsigned without a
    // sign and signed with one, and numbers past their range are read as floating point,
    // as nlohmann's parser does; a float past a double's range is its error.
    bool Number(Json& out) {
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
                std::int64_t value = 0;
                if (std::from_chars(start, _at, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            } else {
                std::uint64_t value = 0;
                if (std::from_chars(start, _at, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            }
        }
        double value = 0.0;
        const auto read = std::from_chars(start, _at, value);
        if (read.ec != std::errc() || read.ptr != _at || !std::isfinite(value)) return false;
        out = value;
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
    bool Utf8(std::string& out) {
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
        out.append(_at, static_cast<std::size_t>(length));
        _at += length;
        return true;
    }

    bool String(std::string& out) {
        ++_at;  // the opening quote
        for (;;) {
            const char* run = _at;
            while (_at != _end && *_at != '"' && *_at != '\\' &&
                   static_cast<unsigned char>(*_at) >= 0x20 &&
                   static_cast<unsigned char>(*_at) < 0x80)
                ++_at;
            out.append(run, static_cast<std::size_t>(_at - run));
            if (_at == _end) return false;
            const unsigned char c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                ++_at;
                return true;
            }
            if (c == '\\') {
                ++_at;
                if (!Escape(out)) return false;
            } else if (c < 0x20 || !Utf8(out)) {
                return false;  // a control character, or bytes that are no UTF-8
            }
        }
    }

    const char* _at;
    const char* _end;
};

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
    Json value;
    if (Parser(text).Document(value)) return value;
    return Json::parse(text);  // throws what it would have thrown on its own
}

}  // namespace Engine
