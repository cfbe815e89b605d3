/*
 * Converts JSON numbers, colours and object references into field values, along two parallel
 * paths. The nlohmann path throws a FieldError that says what was wrong; the JsonValue path
 * returns false for a value it refuses, so a caller can repeat the read on the first path to get
 * the message. Both paths must therefore accept the same values and give the same results.
 * References go through the caller's FieldReader, and a component is then picked from the object
 * by its registered type name.
 */
#include "engine/reflect/FieldCodec.h"

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

std::string JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

void ThrowExpected(std::string_view expected, const nlohmann::json& got) {
    throw FieldError("expected " + std::string(expected) + ", got " + JsonKindName(got));
}

float ReadFloat(const nlohmann::json& j) {
    if (!j.is_number()) ThrowExpected("a number", j);
    const double value = j.get<double>();
    // Compared as a double, before narrowing: 1e39 is finite here but has no float value. The
    // negated <= also refuses NaN, for which every ordered comparison is false.
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw FieldError("the number " + j.dump() + " is past the range of a float (about " +
                         "-3.4e38 to 3.4e38)");
    return static_cast<float>(value);
}

bool ReadPlainFloat(const JsonValue& j, float& out) {
    if (!j.IsNumber()) return false;
    const double value = j.Number();
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(value);
    return true;
}

namespace {
// Two hex digits as 0..1, so "80" gives 128 / 255, about 0.502. Digits are not checked here:
// ReadHexColor must have validated the text and its length first.
float HexByte(std::string_view text, std::size_t at) {
    // Setting bit 0x20 turns 'A'..'F' into lower case, so one subtraction serves both cases.
    const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    return static_cast<float>(digit(text[at]) * 16 + digit(text[at + 1])) / 255.0f;
}

// "#RRGGBB" or "#RRGGBBAA"; false for any other text.
bool ReadHexColor(std::string_view text, Color& out) {
    // The length test comes first, so text[0] is not read from an empty text.
    const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) return false;
    out = {HexByte(text, 1), HexByte(text, 3), HexByte(text, 5),
           text.size() == 9 ? HexByte(text, 7) : 1.0f};
    return true;
}
}  // namespace

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, FieldReader&) {
    if (j.is_string()) {
        const auto text = j.get<std::string>();
        if (!ReadHexColor(text, out))
            throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text +
                             "\"");
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) ThrowExpected("a colour [r, g, b(, a)]", j);
    // Alpha stays 1 when the list has only three numbers.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ThrowExpected("a colour [r, g, b(, a)]", j);
        c[i] = ReadFloat(j[i]);
    }
    out = {c[0], c[1], c[2], c[3]};
}

bool FieldCodec<Color>::ReadPlain(const JsonValue& j, Color& out, FieldReader&) {
    if (j.IsString()) return ReadHexColor(j.Text(), out);
    if (!j.IsArray() || j.Size() < 3 || j.Size() > 4) return false;
    // Filled apart from out, so a bad item leaves the caller's colour untouched.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.Size(); ++i)
        if (!ReadPlainFloat(j.Items()[i], c[i])) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

SceneObject* ReadObjectRef(const nlohmann::json& j, FieldReader& reader) {
    if (j.is_null()) return nullptr;
    // contains must come before the lookup: operator[] on a const nlohmann object requires the key
    // to exist.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        ThrowExpected("a reference {\"ref\": \"Path/To/Object\"}", j);
    // "component" is let through unread; the Link codec interprets it.
    for (const auto& [key, value] : j.items())
        if (key != "ref" && key != "component")
            throw FieldError("unknown key \"" + key + "\" in a reference");
    return &reader.ResolveObject(j["ref"].get<std::string>());
}

bool ReadPlainObjectRef(const JsonValue& j, FieldReader& reader, SceneObject*& object) {
    object = nullptr;
    if (j.IsNull()) return true;
    const JsonValue* ref = j.IsObject() ? j.Find("ref") : nullptr;
    if (!ref || !ref->IsString()) return false;
    for (const JsonValue& member : j.Items())
        if (member.Key() != "ref" && member.Key() != "component") return false;
    // An unresolved path must end as false here, since ReadPlain reports refusals without
    // throwing.
    try {
        object = &reader.ResolveObject(ref->Text());
    } catch (const FieldError&) {
        return false;  // ReadObjectRef says so
    }
    return true;
}

// Exact match on the component's dynamic type, so a base class name does not find a derived
// component. The first match wins; nullptr when there is none.
Component* FindComponentByName(SceneObject& object, std::string_view typeName) {
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        if (TypeNameOf(typeid(component)) == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace Engine
