// Helpers for reading the members of animation files, with messages that name the member
// at fault. They throw std::runtime_error; the file loaders add the file's name.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

#include "engine/reflect/JsonValue.h"

namespace Engine {

// Throws unless `json` is an object; `what` names it ("a clip").
void RequireObject(const nlohmann::json& json, const char* what);
// Throws for a member not in `known`, so that misspelt names are caught; `where` prefixes the
// message ("" for none).
void RequireKnownMembers(const nlohmann::json& json, std::initializer_list<const char*> known,
                         const std::string& where);
std::string RequiredText(const nlohmann::json& json, const char* member);
std::string OptionalText(const nlohmann::json& json, const char* member,
                         const std::string& fallback);
bool OptionalBool(const nlohmann::json& json, const char* member, bool fallback);
float OptionalNumber(const nlohmann::json& json, const char* member, float fallback);

// For the quick readers of a file's JSON tree: false where RequireKnownMembers throws.
bool HasOnlyMembers(const JsonValue& json, std::initializer_list<std::string_view> known);

}  // namespace Engine
