// JSON text read into nlohmann::json values, for content files read at start-up.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace Engine {

// The value nlohmann::json::parse(text) gives, and on bad text its very exception, but
// quicker on the well-formed text of content files: they are read by a parser of our own
// that builds the same value, and only text it does not take (errors, a byte order mark,
// nesting past 512 levels) goes through nlohmann's parser.
nlohmann::json ParseJsonText(std::string_view text);

// Frees a value's nodes leaves first and leaves it empty. nlohmann's own destructor first
// moves every container's items onto a stack of its own, which costs a large file a third of
// its reading; past some depth it is left to do so, as it keeps no stack of calls.
void ReleaseJson(nlohmann::json& value);

}  // namespace Engine
