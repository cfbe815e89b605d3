// The type registry: component types register their name, fields, operations and execution
// order once at start-up (see RegisterEngineTypes, and each game class's Register listed by
// the game's RegisterGameTypes):
//
//     registry.Register<FadeController>("Game.FadeController")
//         .Field("imgFade", &FadeController::imgFade)
//         .Operation("FadeIn", &FadeController::FadeIn)
//         .ExecutionOrder(-10);
//
// The text names are what scene files use; code can name a registered field or operation by
// its member pointer instead (NameOf, Behaviour::Invoke), so that the name is written once.
// Registering a name twice replaces nothing and throws std::logic_error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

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

    // --- lookup by member pointer -----------------------------------------------------------
    // The registered name of the field or operation that `member` was registered from, on
    // the component's class or its bases. A member that was not registered there is a
    // programming error: std::logic_error naming the class.
    template <class P>
    requires std::is_member_pointer_v<P>
    const std::string& NameOf(const Component& component, P member) const {
        return NameOf(component, MemberKey::Of(member), std::is_member_function_pointer_v<P>);
    }
    const std::string& NameOf(const Component& component, const MemberKey& member,
                              bool operation) const;

    // Makes a component of the registered name; nullptr for unknown or abstract types.
    std::unique_ptr<Component> Create(std::string_view name) const;

private:
    TypeInfo& Add(std::string name, const std::type_info& type);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

namespace Detail {
// What a type's `create` hands out; makes the room its delayed calls will need.
std::unique_ptr<Component> Made(const TypeInfo& info, std::unique_ptr<Component> component);
}  // namespace Detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // An editor-set field: a data member of T (or of a base of T).
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type");
        _info.fields.push_back({std::move(name),
                                [member](Component& c, const nlohmann::json* j,
                                         const JsonValue* plain, FieldReader& r) {
                                    M& field = static_cast<T&>(c).*member;
                                    if (j) {
                                        FieldCodec<M>::Read(*j, field, r);
                                        return true;
                                    }
                                    if constexpr (PlainReadable<M>)
                                        return FieldCodec<M>::ReadPlain(*plain, field, r);
                                    else
                                        return false;
                                },
                                MemberKey::Of(member), UnsetLinks(member), false});
        return *this;
    }

    // A field with a content limit: a number within [min, max], or a list (entries) or a
    // text (bytes) of min to max. For counts that make scene objects or work
    // (engine/io/ContentLimits.h); a value outside is a FieldError, so the scene is refused.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member, std::int64_t min, std::int64_t max) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type");
        _info.fields.push_back({std::move(name),
                                [member, min, max](Component& c, const nlohmann::json* j,
                                                   const JsonValue* plain, FieldReader& r) {
                                    M value{};
                                    if (j) {
                                        FieldCodec<M>::Read(*j, value, r);
                                        CheckLimit(value, min, max);
                                    } else if constexpr (PlainReadable<M>) {
                                        if (!FieldCodec<M>::ReadPlain(*plain, value, r) ||
                                            !WithinLimit(value, min, max))
                                            return false;
                                    } else {
                                        return false;
                                    }
                                    static_cast<T&>(c).*member = std::move(value);
                                    return true;
                                },
                                MemberKey::Of(member), UnsetLinks(member), false});
        return *this;
    }

    // Marks the link field registered last as one the component works without: the content
    // check reports the required links that a scene leaves unset, and skips this one.
    TypeBuilder& Optional() {
        if (_info.fields.empty())
            throw std::logic_error(_info.name + ": Optional() before a field");
        _info.fields.back().optional = true;
        return *this;
    }

    // A check of the whole component once its fields are set (TypeInfo::check): returns what
    // makes it useless, or an empty text.
    TypeBuilder& Check(std::string (*check)(const T&)) {
        _info.check = [check](const Component& c) { return check(static_cast<const T&>(c)); };
        return *this;
    }

    // Runs once the scene has set the component's fields (TypeInfo::fieldsSet), for derived
    // types too: a place to make room sized by the fields.
    TypeBuilder& FieldsSet(void (*fieldsSet)(T&)) {
        _info.fieldsSet = [fieldsSet](Component& c) { fieldsSet(static_cast<T&>(c)); };
        return *this;
    }

    // An operation callable by name (delayed calls, UI event listeners).
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to the registered type");
        _info.operations.push_back({std::move(name),
                                    [fn](Component& c) { (static_cast<T&>(c).*fn)(); },
                                    MemberKey::Of(fn)});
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
    template <class M>
    struct IsLink : std::false_type {};
    template <class L>
    struct IsLink<Link<L>> : std::true_type {};
    template <class M>
    struct IsLinkList : std::false_type {};
    template <class L>
    struct IsLinkList<std::vector<Link<L>>> : std::true_type {};

    // FieldInfo::unsetLinks for a link or a list of links; none for other fields.
    template <class M, class C>
    static std::function<std::string(const Component&)> UnsetLinks(M C::*member) {
        if constexpr (IsLink<M>::value) {
            return [member](const Component& c) -> std::string {
                return (static_cast<const T&>(c).*member).GetHandle().IsNone() ? "the link" : "";
            };
        } else if constexpr (IsLinkList<M>::value) {
            return [member](const Component& c) {
                std::string items;
                std::size_t count = 0;
                const M& list = static_cast<const T&>(c).*member;
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (list[i].GetHandle().IsNone())
                        items += (count++ ? ", " : "") + std::to_string(i);
                return count == 0 ? items : (count == 1 ? "item " : "items ") + items;
            };
        } else {
            return {};
        }
    }

    template <class M>
    static bool WithinLimit(const M& value, std::int64_t min, std::int64_t max) {
        try {
            CheckLimit(value, min, max);
            return true;
        } catch (const FieldError&) {
            return false;
        }
    }

    template <class M>
    static void CheckLimit(const M& value, std::int64_t min, std::int64_t max) {
        const auto past = [&](const std::string& what) {
            return FieldError(what + ", past the limit of " + std::to_string(min) + " to " +
                              std::to_string(max));
        };
        if constexpr (std::is_integral_v<M>) {
            if (!std::in_range<std::int64_t>(value) || static_cast<std::int64_t>(value) < min ||
                static_cast<std::int64_t>(value) > max)
                throw past(std::to_string(value));
        } else {
            if (value.size() < static_cast<std::size_t>(min) ||
                value.size() > static_cast<std::size_t>(max))
                throw past(std::to_string(value.size()) +
                           (std::is_same_v<M, std::string> ? " bytes" : " entries"));
        }
    }

    TypeInfo& _info;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo& info = Add(std::move(name), typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [&info] { return Detail::Made(info, std::make_unique<T>()); };
    return TypeBuilder<T>(info);
}

}  // namespace Engine
