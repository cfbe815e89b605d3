/*
 * Reads typed members out of JSON objects and turns a missing, mistyped or unknown one into a
 * std::runtime_error whose text names it. The optional readers give their fallback only when the
 * member is absent: one that is present with the wrong kind, null included, still throws.
 * HasOnlyMembers makes the same name check as RequireKnownMembers on the other JSON tree type,
 * with a result instead of a throw.
 */
#include "engine/motion/JsonMembers.h"

#include <stdexcept>

#include "engine/reflect/FieldCodec.h"

namespace Engine {

void RequireObject(const nlohmann::json& json, const char* what) {
    if (!json.is_object())
        throw std::runtime_error(std::string(what) + " must be an object, not " +
                                 JsonKindName(json));
}

void RequireKnownMembers(const nlohmann::json& json, std::initializer_list<const char*> known,
                         const std::string& where) {
    for (const auto& [key, value] : json.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (found) continue;
        std::string list;
        // Joins the names with commas for the message: "name" and "clip" become "name, clip".
        for (const char* k : known) list += list.empty() ? k : std::string(", ") + k;
        throw std::runtime_error(where + (where.empty() ? "" : ": ") + "unknown member \"" + key +
                                 "\" (known: " + list + ")");
    }
}

std::string RequiredText(const nlohmann::json& json, const char* member) {
    // The presence check must come first: operator[] on a const json has no defined result for a
    // key that is absent.
    if (!json.contains(member)) throw std::runtime_error(std::string("no \"") + member + "\"");
    const nlohmann::json& v = json[member];
    if (!v.is_string())
        throw std::runtime_error(std::string("\"") + member + "\" must be a text, not " +
                                 JsonKindName(v));
    return v.get<std::string>();
}

std::string OptionalText(const nlohmann::json& json, const char* member,
                         const std::string& fallback) {
    return json.contains(member) ? RequiredText(json, member) : fallback;
}

bool OptionalBool(const nlohmann::json& json, const char* member, bool fallback) {
    if (!json.contains(member)) return fallback;
    const nlohmann::json& v = json[member];
    if (!v.is_boolean())
        throw std::runtime_error(std::string("\"") + member + "\" must be true or false, not " +
                                 JsonKindName(v));
    return v.get<bool>();
}

float OptionalNumber(const nlohmann::json& json, const char* member, float fallback) {
    if (!json.contains(member)) return fallback;
    const nlohmann::json& v = json[member];
    if (!v.is_number())
        throw std::runtime_error(std::string("\"") + member + "\" must be a number, not " +
                                 JsonKindName(v));
    // ReadFloat does not know which member it reads, so its error is thrown again with the name in
    // front.
    try {
        return ReadFloat(v);
    } catch (const FieldError& e) {
        throw std::runtime_error(std::string("\"") + member + "\": " + e.what());
    }
}

bool HasOnlyMembers(const JsonValue& json, std::initializer_list<std::string_view> known) {
    // Stops at the first unknown name; an object without members passes.
    for (const JsonValue& member : json.Items()) {
        bool found = false;
        for (std::string_view k : known) found = found || member.Key() == k;
        if (!found) return false;
    }
    return true;
}

}  // namespace Engine
