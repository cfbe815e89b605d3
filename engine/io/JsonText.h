// JSON text read at start-up (scenes, templates, animations): a tree of JsonValues that keeps
// its texts as views into the file, and the nlohmann::json values made from it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/JsonValue.h"

namespace Engine {

// A whole JSON text, read. Throws nlohmann::json::exception on bad text: the very one
// nlohmann::json::parse throws, so that messages stay nlohmann's own.
class JsonDocument {
public:
    explicit JsonDocument(std::string text);
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    const JsonValue& Root() const { return _root; }

private:
    friend class JsonParser;
    std::unique_ptr<std::string> _text;  // where its values' views point: it never moves
    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    JsonValue _root;
};

// The value nlohmann::json::parse(text) gives, and on bad text its very exception.
nlohmann::json ParseJsonText(std::string_view text);
// The nlohmann value of a value of a document.
nlohmann::json ToJson(const JsonValue& value);

// Frees a value's nodes leaves first and leaves it empty. nlohmann's own destructor first
// moves every container's items onto a stack of its own, which costs a large file a third of
// its reading; past some depth it is left to do so, as it keeps no stack of calls.
void ReleaseJson(nlohmann::json& value);

}  // namespace Engine
