/*
 * Stores one TypeInfo for each registered component class and finds types, fields and operations
 * by name or member pointer. The name map owns each TypeInfo, and the class map points at the same
 * object. Member lookups go from a type up its base chain, so an entry of a derived type hides one
 * of the same name in a base. Creation runs from the name through the TypeInfo's create function
 * to Made, which prepares the current world for delayed calls.
 */
#include "engine/reflect/TypeRegistry.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace Engine {

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == operation) return &op;
    return nullptr;
}

// The result points into a vector: registering another field on the same type can move the entries
// and leave it dangling.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const MemberKey& member) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.member == member) return &op;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(const MemberKey& member) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.member == member) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, const std::type_info& type) {
    // Both checks come before any change, so a refused registration leaves the two maps as they
    // were.
    if (_byName.count(name)) throw std::logic_error("type registered twice: " + name);
    if (_byType.count(type)) throw std::logic_error("class registered twice, as " + name);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = &type;
    // The TypeInfo is on the heap, so this reference survives the move into the map and any later
    // rehash.
    TypeInfo& ref = *info;
    _byType[type] = &ref;
    _byName[name] = std::move(info);
    SetTypeName(type, name);
    // The finders search when called, so they also see the operations and the base that the
    // builder adds after Add has returned.
    SetOperationFinder(
        type, [&ref](std::string_view op) { return ref.FindOperation(op); },
        [&ref](const MemberKey& member) { return ref.FindOperation(member); });
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const std::string& TypeRegistry::NameOf(const Component& component, const MemberKey& member,
                                        bool operation) const {
    const TypeInfo* info = TypeOf(component);
    if (info) {
        if (operation) {
            if (const OperationInfo* op = info->FindOperation(member)) return op->name;
        } else if (const FieldInfo* field = info->FindField(member)) {
            return field->name;
        }
    }
    throw std::logic_error(component.TypeName() + ": the member pointer names no registered " +
                           (operation ? "operation" : "field") +
                           (info ? " of this type or its bases" : " (the type is not registered)"));
}

// A scene makes its components as it loads, often long before they first schedule a call (a
// board's object is switched on mid-race): room for one pending call each, made now.
std::unique_ptr<Component> Detail::Made(const TypeInfo& info,
                                        std::unique_ptr<Component> component) {
    bool operations = false;
    // Inherited operations count too: a type with none of its own still gets room if a base has
    // some.
    for (const TypeInfo* t = &info; t && !operations; t = t->base)
        operations = !t->operations.empty();
    // Without a current world the component is still made, just with no room reserved.
    if (World* world = operations ? World::TryCurrent() : nullptr)
        world->Delayed().MakeRoomForOne();
    return component;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    return info && info->create ? info->create() : nullptr;
}

}  // namespace Engine
