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
#pragma once

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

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

namespace Engine {

std::string JsonKindName(const nlohmann::json& value);  // "a number", "a text", ...
[[noreturn]] void ThrowExpected(std::string_view expected, const nlohmann::json& got);
// A JSON number as a float; throws FieldError for anything else, and for a number past the
// range of a float (which would turn into an infinity).
float ReadFloat(const nlohmann::json& j);

template <class T, class Enable = void>
struct FieldCodec;

// Enumerations name their values for scene files by specialising this.
template <class E>
struct EnumNames;  // static constexpr std::pair<E, const char*> values[] = {...};

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldReader&) {
        if (!j.is_boolean()) ThrowExpected("true or false", j);
        out = j.get<bool>();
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
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldReader&) {
        if (!j.is_string()) ThrowExpected("a text", j);
        out = j.get<std::string>();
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
};

template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, FieldReader&);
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
};

// Reads {"ref": PATH} (or null) into the object it names.
SceneObject* ReadObjectRef(const nlohmann::json& j, FieldReader& reader);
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
};

}  // namespace Engine
