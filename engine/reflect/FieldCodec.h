// How each field type is read from a scene file's JSON. Add a specialisation of FieldCodec
// for a new value type (see motion/ for curves); links, lists, vectors and colours are here.
//
//   numbers, bools, texts   as JSON values; whole numbers must fit their field's type and
//                           other numbers a float (about ±3.4e38), else the value is refused
//   glm::vec2/3/4           [x, y(, z(, w))]
//   Color                   [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   std::vector<T>          [ ... ]
//   Link<SceneObject>       {"ref": "Path/To/Object"} or null
//   Link<SomeComponent>     {"ref": "Path", "component": "Game.Type"} (component optional)
//   enums                   their registered names, see EnumNames
//   plain records           {"field": VALUE, ...}, see RecordCodec.h
//
// A codec may also read the scene loader's own values quickly: ReadPlain(JsonValue, out,
// reader) reads a value that Read would take, the same way, and returns false, throwing
// nothing, for anything else; Read then says what is wrong. Types without it are read
// through nlohmann values.
#pragma once

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Link.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/JsonValue.h"

namespace Engine {

template <class T, class Enable = void>
struct FieldCodec;

std::string JsonKindName(const nlohmann::json& value);  // "a number", "a text", ...
[[noreturn]] void ThrowExpected(std::string_view expected, const nlohmann::json& got);
// A JSON number as a float; throws FieldError for anything else, and for a number past the
// range of a float (which would turn into an infinity).
float ReadFloat(const nlohmann::json& j);
// The same for a value of a scene file; false where ReadFloat throws.
bool ReadPlainFloat(const JsonValue& j, float& out);

// Types whose codec reads JsonValues (see above).
template <class T>
concept PlainReadable = requires(const JsonValue& j, T& out, FieldReader& reader) {
    { FieldCodec<T>::ReadPlain(j, out, reader) } -> std::same_as<bool>;
};

// Enumerations name their values for scene files by specialising this.
template <class E>
struct EnumNames;  // static constexpr std::pair<E, const char*> values[] = {...};

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldReader&) {
        if (!j.is_boolean()) ThrowExpected("true or false", j);
        out = j.get<bool>();
    }
    static bool ReadPlain(const JsonValue& j, bool& out, FieldReader&) {
        if (!j.IsBool()) return false;
        out = j.Bool();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& out, FieldReader&) {
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) ThrowExpected("a whole number", j);
            const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>())
                                                     : std::in_range<T>(j.get<std::int64_t>());
            if (!fits)
                throw FieldError("the whole number " + j.dump() + " is past the range " +
                                 std::to_string(std::numeric_limits<T>::min()) + " to " +
                                 std::to_string(std::numeric_limits<T>::max()));
            out = j.get<T>();
        } else if constexpr (std::is_same_v<T, float>) {
            out = ReadFloat(j);
        } else {
            if (!j.is_number()) ThrowExpected("a number", j);
            out = j.get<T>();
        }
    }
    static bool ReadPlain(const JsonValue& j, T& out, FieldReader&) {
        if constexpr (std::is_integral_v<T>) {
            if (j.GetKind() == JsonValue::Kind::Integer && std::in_range<T>(j.Integer()))
                out = static_cast<T>(j.Integer());
            else if (j.GetKind() == JsonValue::Kind::Unsigned && std::in_range<T>(j.Unsigned()))
                out = static_cast<T>(j.Unsigned());
            else
                return false;
            return true;
        } else if constexpr (std::is_same_v<T, float>) {
            return ReadPlainFloat(j, out);
        } else {
            if (!j.IsNumber()) return false;
            out = static_cast<T>(j.Number());
            return true;
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldReader&) {
        if (!j.is_string()) ThrowExpected("a text", j);
        out = j.get<std::string>();
    }
    static bool ReadPlain(const JsonValue& j, std::string& out, FieldReader&) {
        if (!j.IsString()) return false;
        out.assign(j.Text());
        return true;
    }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out,
                     FieldReader&) {
        if (!j.is_array() || j.size() != N)
            ThrowExpected("a list of " + std::to_string(N) + " numbers", j);
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) ThrowExpected("a list of " + std::to_string(N) + " numbers", j);
            out[i] = ReadFloat(j[i]);
        }
    }
    static bool ReadPlain(const JsonValue& j, glm::vec<N, float, glm::defaultp>& out,
                          FieldReader&) {
        if (!j.IsArray() || j.Size() != N) return false;
        glm::vec<N, float, glm::defaultp> v;
        for (int i = 0; i < N; ++i)
            if (!ReadPlainFloat(j.Items()[static_cast<std::size_t>(i)], v[i])) return false;
        out = v;
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, FieldReader&);
    static bool ReadPlain(const JsonValue& j, Color& out, FieldReader&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, FieldReader& reader) {
        if (!j.is_array()) ThrowExpected("a list", j);
        std::vector<T> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], values[i], reader);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(values);
    }
    static bool ReadPlain(const JsonValue& j, std::vector<T>& out,
                          FieldReader& reader) requires PlainReadable<T> {
        if (!j.IsArray()) return false;
        std::vector<T> values(j.Size());
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!FieldCodec<T>::ReadPlain(j.Items()[i], values[i], reader)) return false;
        out = std::move(values);
        return true;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& out, FieldReader&) {
        if (!j.is_string()) ThrowExpected("a name", j);
        const auto text = j.get<std::string>();
        std::string known;
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (text == name) {
                out = value;
                return;
            }
            known += known.empty() ? name : std::string(", ") + name;
        }
        throw FieldError("unknown value \"" + text + "\" (known: " + known + ")");
    }
    static bool ReadPlain(const JsonValue& j, E& out, FieldReader&) {
        if (!j.IsString()) return false;
        for (const auto& [value, name] : EnumNames<E>::values)
            if (j.Text() == name) {
                out = value;
                return true;
            }
        return false;
    }
};

// Reads {"ref": PATH} (or null) into the object it names.
SceneObject* ReadObjectRef(const nlohmann::json& j, FieldReader& reader);
// The same for a value of a scene file: false where ReadObjectRef would throw, else true
// with `object` set (nullptr for null).
bool ReadPlainObjectRef(const JsonValue& j, FieldReader& reader, SceneObject*& object);
// The component of the registered type name, or of the C++ type when the name is empty.
Component* FindComponentByName(SceneObject& object, std::string_view typeName);

template <class T>
struct FieldCodec<Link<T>> {
    static void Read(const nlohmann::json& j, Link<T>& out, FieldReader& reader) {
        SceneObject* object = ReadObjectRef(j, reader);
        if (!object) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            T* target = nullptr;
            if (j.contains("component")) {
                if (!j["component"].is_string())
                    ThrowExpected("a component type name", j["component"]);
                const auto name = j["component"].get<std::string>();
                target = dynamic_cast<T*>(FindComponentByName(*object, name));
                if (!target)
                    throw FieldError("object '" + object->Path() + "' has no component " + name +
                                     " that is a " + TypeNameOf(typeid(T)));
            } else {
                target = object->GetComponent<T>();
                if (!target)
                    throw FieldError("object '" + object->Path() + "' has no component " +
                                     TypeNameOf(typeid(T)));
            }
            out = target;
        }
    }
    static bool ReadPlain(const JsonValue& j, Link<T>& out, FieldReader& reader) {
        SceneObject* object = nullptr;
        if (!ReadPlainObjectRef(j, reader, object)) return false;
        if (!object) {
            out = nullptr;
            return true;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            T* target = nullptr;
            if (const JsonValue* component = j.Find("component")) {
                if (!component->IsString()) return false;
                target = dynamic_cast<T*>(FindComponentByName(*object, component->Text()));
            } else {
                target = object->GetComponent<T>();
            }
            if (!target) return false;
            out = target;
        }
        return true;
    }
};

}  // namespace Engine
