// The type registry: component types register their name, fields, operations and execution
// order once at start-up (see RegisterEngineTypes and the game's RegisterGameTypes):
//
//     registry.Register<FadeController>("Game.FadeController")
//         .Field("imgFade", &FadeController::imgFade)
//         .Operation("FadeIn", &FadeController::FadeIn)
//         .ExecutionOrder(-10);
//
// Registering a name twice replaces nothing and throws std::logic_error.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/TypeFacts.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // The registered type of this component's class, or nullptr.
    const TypeInfo* TypeOf(const Component& component) const { return Find(typeid(component)); }

    // Makes a component of the registered name; nullptr for unknown or abstract types.
    std::unique_ptr<Component> Create(std::string_view name) const;

private:
    TypeInfo& Add(std::string name, const std::type_info& type);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // An editor-set field: a data member of T (or of a base of T).
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type");
        _info.fields.push_back(
            {std::move(name), [member](Component& c, const nlohmann::json& j, FieldReader& r) {
                 FieldCodec<M>::Read(j, static_cast<T&>(c).*member, r);
             }});
        return *this;
    }

    // An operation callable by name (delayed calls, UI event listeners).
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to the registered type");
        _info.operations.push_back(
            {std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) {
        _info.executionOrder = order;
        SetExecutionOrder(*_info.type, order);
        return *this;
    }

    // Inherits the fields and operations of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info.base = TypeRegistry::Instance().Find<B>();
        if (!_info.base) throw std::logic_error(_info.name + ": base type is not registered");
        return *this;
    }

private:
    TypeInfo& _info;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo& info = Add(std::move(name), typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return TypeBuilder<T>(info);
}

}  // namespace Engine
