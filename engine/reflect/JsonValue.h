// JSON values as scene files hold them, for the field codecs to read without nlohmann
// values: a compact tree whose texts are views into the file's text. The reader that makes
// them is engine/io/JsonText.h.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// One value of a JSON document (engine/io/JsonText.h reads them). An object's members are in the
// order nlohmann's objects keep them (sorted by key, the last of repeated keys), so that walking
// either gives the same order, and with it the same first error.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsBool() const { return _kind == Kind::Bool; }
    bool IsString() const { return _kind == Kind::String; }
    bool IsArray() const { return _kind == Kind::Array; }
    bool IsObject() const { return _kind == Kind::Object; }
    bool IsNumber() const {
        return _kind == Kind::Integer || _kind == Kind::Unsigned || _kind == Kind::Float;
    }

    bool Bool() const { return _bool; }
    std::int64_t Integer() const { return _integer; }
    std::uint64_t Unsigned() const { return _unsigned; }
    // Any number as a double, as nlohmann's get<double>() gives it.
    double Number() const {
        return _kind == Kind::Float     ? _float
               : _kind == Kind::Integer ? static_cast<double>(_integer)
                                        : static_cast<double>(_unsigned);
    }
    std::string_view Text() const { return {_text, _size}; }

    // The items of a list or the members of an object (nothing for other kinds).
    std::span<const JsonValue> Items() const {
        return _kind == Kind::Array || _kind == Kind::Object
                   ? std::span<const JsonValue>(_items, _size)
                   : std::span<const JsonValue>();
    }
    std::size_t Size() const { return _kind == Kind::Array || _kind == Kind::Object ? _size : 0; }
    // A member's key (empty for list items and the root).
    std::string_view Key() const { return _key; }
    // The member of an object with this key, or nullptr.
    const JsonValue* Find(std::string_view key) const;

    // "a number", "a text", ...: the words JsonKindName gives for the same nlohmann value.
    std::string KindName() const;

private:
    friend class JsonParser;
    friend nlohmann::json ToJson(const JsonValue& value);

    Kind _kind = Kind::Null;
    bool _bool = false;
    std::uint16_t _height = 0;  // levels of lists and objects below, at most 65,535
    std::uint32_t _size = 0;    // items, members or bytes of text
    std::string_view _key;
    union {
        std::int64_t _integer = 0;
        std::uint64_t _unsigned;
        double _float;
        const char* _text;
        const JsonValue* _items;
    };
    const char* _source = nullptr;  // the value's own text within the document's
    std::uint32_t _sourceSize = 0;
};

}  // namespace Engine
