/*
 * Looks up object members by key and names a value's kind for messages.
 */
#include "engine/reflect/JsonValue.h"

namespace Engine {

// A linear search. Items() is empty for scalars and texts, so those yield nullptr. The result
// points into this value's own items.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonValue& member : Items())
        if (member._key == key) return &member;
    return nullptr;
}

std::string JsonValue::KindName() const {
    switch (_kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "true or false";
        case Kind::Integer:
        case Kind::Unsigned:
            return "a whole number";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a text";
        case Kind::Array:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    return "an unknown value";
}

}  // namespace Engine
