// What the engine knows of a component type: its registered name, how to make one, its
// execution order, its editor-set fields and its operations callable by name.
// TypeInfo objects are owned by the TypeRegistry and live for the whole process.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/MemberKey.h"
#include "engine/core/TypeFacts.h"  // OperationInfo

namespace Engine {

class Component;
class FieldReader;
class JsonValue;

struct FieldInfo {
    std::string name;
    // Reads a JSON value into the field; throws FieldError on a value of the wrong kind.
    void read(Component& c, const nlohmann::json& j, FieldReader& reader) const {
        access(c, &j, nullptr, reader);
    }
    // The same from a value of a scene file where the field's codec reads those
    // (FieldCodec.h): false, with nothing thrown, where `read` would refuse the value, and for
    // field types whose codec does not.
    bool readPlain(Component& c, const JsonValue& j, FieldReader& reader) const {
        return access(c, nullptr, &j, reader);
    }
    // What both call, with one of the two values: one function per field, not two, as there
    // are hundreds of fields and each one's code is loaded at start-up.
    std::function<bool(Component&, const nlohmann::json*, const JsonValue*, FieldReader&)> access;

    // --- lookup by member pointer -----------------------------------------------------------
    MemberKey member;  // the data member it was registered from

    // --- what the content check asks (tangle-race --check) ----------------------------------
    // Links and lists of links: which of them are unset on a component ("the link", "item 2"
    // or "items 0, 3"), empty when all are set; an empty function for fields of other kinds.
    std::function<std::string(const Component&)> unsetLinks;
    bool optional = false;  // the component works with this link unset (TypeBuilder::Optional)
};

class TypeInfo {
public:
    std::string name;  // "Game.FadeController"
    const std::type_info* type = nullptr;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    const TypeInfo* base = nullptr;                      // fields and operations are inherited

    // Searches this type, then its bases.
    const OperationInfo* FindOperation(std::string_view operation) const;
    const FieldInfo* FindField(std::string_view field) const;

    // --- lookup by member pointer (this type, then its bases); nullptr when not registered --
    const OperationInfo* FindOperation(const MemberKey& member) const;
    const FieldInfo* FindField(const MemberKey& member) const;

    std::deque<OperationInfo> operations;  // a deque: schedulers keep pointers to entries
    std::vector<FieldInfo> fields;
    // Run by the scene loader once every field of a loaded component is set: what makes the
    // component useless although each field is fine on its own (empty when nothing does).
    // The loader reports it, naming the file and the object, and loads the scene as it is.
    std::function<std::string(const Component&)> check;
    // Also run once the fields are set, before any hook of the component: room it can size
    // from its fields is made with the scene, not when the component is first used mid-race.
    std::function<void(Component&)> fieldsSet;
};

}  // namespace Engine
