// How game code fails on content. A link a scene leaves unset (or whose target is gone) and a
// field value the code cannot use are reported here, naming the component's object path, the
// field and what was expected, and the operation that meets them skips:
//   "'Canvas/Result', Game.ResultController.ctlGameMain: the link to Game.GameMainController
//    is not set"
// This is the one way game code reports them: no bare `->` on a link, no exception or log line
// of its own that leaves out the object or the field. (The scroll view's "[Panorell]" lines
// keep the wording and context their callers rely on.)
//
//   Require(*this, &UiController::ctlUi)   the target, or throws Engine::MissingObjectError
//                                          (the engine logs it and stops the hook, task or
//                                          call: the operation skips);
//   Report(*this, &UiController::ctlUi)    the target, or nullptr after logging the error, for
//                                          callers that skip one item and go on with the rest;
//   Report(*this, &C::list, i)             the same for entry i of a list of links;
//   RefuseValue / ReportValue              a value outside what the code can use, thrown or
//                                          logged as above.
// Fields are named by member pointer, so a rename is one edit; the registered name is looked up
// only when there is something to report (a member that was never registered is then a
// std::logic_error). The forms with a text name are for links that are not registered fields
// (run-time links the code finds or makes itself).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Fwk::Utility {

// --- links named by member pointer ----------------------------------------------------------

template <class O, class C, class T>
T& Require(const O& owner, Engine::Link<T> C::*field);
template <class O, class C, class T>
T* Report(const O& owner, Engine::Link<T> C::*field);
// Entry `index` of a list field; the entry's name ("list[3]") is put together only when the
// link is missing: resets walk these lists in frames the player sees.
template <class O, class C, class L>
auto* Report(const O& owner, L C::*list, std::size_t index);

// --- values named by member pointer ---------------------------------------------------------

// "'Canvas/View', Fwk.Core.PanorellCustom.snappingSpeed: <what>": throws ContentValueError
// (the engine logs it and stops the operation) or logs the error and returns.
class ContentValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
template <class O, class P>
[[noreturn]] void RefuseValue(const O& owner, P field, std::string_view what);
template <class O, class P>
void ReportValue(const O& owner, P field, std::string_view what);

// --- links named by text --------------------------------------------------------------------

template <class T>
T& Require(const Engine::Link<T>& link, const Engine::Component& owner, std::string_view field);
template <class T>
T* Report(const Engine::Link<T>& link, const Engine::Component& owner, std::string_view field);
// Entry `index` of a list named `list`, its name put together only when the link is missing.
template <class T>
T* ReportItem(const Engine::Link<T>& link, const Engine::Component& owner, std::string_view list,
              std::size_t index);

// --- messages -------------------------------------------------------------------------------

// "'Canvas/Result', Game.ResultController.ctlGameMain: the link to Game.GameMainController is
// not set" (or "points at a destroyed object" once it was set).
std::string MissingLinkMessage(const Engine::Component& owner, std::string_view field,
                               const std::type_info& target, bool neverSet);
template <class T>
std::string MissingLinkMessage(const Engine::Link<T>& link, const Engine::Component& owner,
                               std::string_view field) {
    return MissingLinkMessage(owner, field, typeid(T), link.GetHandle().IsNone());
}
std::string BadValueMessage(const Engine::Component& owner, std::string_view field,
                            std::string_view what);

// The field name of a list entry: "ctlCharacterMoves[3]".
std::string ItemName(std::string_view list, std::size_t index);

// The registered name of a field of the owner's class; std::logic_error when not registered.
template <class O, class P>
const std::string& FieldName(const O& owner, P field) {
    static_assert(std::is_member_object_pointer_v<P>, "a field is named by a data member");
    return Engine::TypeRegistry::Instance().NameOf(owner, field);
}

// --- implementation -------------------------------------------------------------------------

template <class T>
T& Require(const Engine::Link<T>& link, const Engine::Component& owner, std::string_view field) {
    if (T* target = link.TryGet()) return *target;
    throw Engine::MissingObjectError(MissingLinkMessage(link, owner, field));
}

template <class T>
T* Report(const Engine::Link<T>& link, const Engine::Component& owner, std::string_view field) {
    if (T* target = link.TryGet()) return target;
    Engine::Log::ErrorAt(&owner.Owner(), "{}", MissingLinkMessage(link, owner, field));
    return nullptr;
}

template <class O, class C, class T>
T& Require(const O& owner, Engine::Link<T> C::*field) {
    static_assert(std::is_base_of_v<C, O>, "the field must belong to the owner's class");
    const Engine::Link<T>& link = owner.*field;
    if (T* target = link.TryGet()) return *target;
    return Require(link, owner, FieldName(owner, field));
}

template <class O, class C, class T>
T* Report(const O& owner, Engine::Link<T> C::*field) {
    static_assert(std::is_base_of_v<C, O>, "the field must belong to the owner's class");
    const Engine::Link<T>& link = owner.*field;
    if (T* target = link.TryGet()) return target;
    return Report(link, owner, FieldName(owner, field));
}

template <class O, class C, class L>
auto* Report(const O& owner, L C::*list, std::size_t index) {
    static_assert(std::is_base_of_v<C, O>, "the field must belong to the owner's class");
    const auto& link = (owner.*list)[index];
    if (auto* target = link.TryGet()) return target;
    return ReportItem(link, owner, FieldName(owner, list), index);
}

template <class T>
T* ReportItem(const Engine::Link<T>& link, const Engine::Component& owner, std::string_view list,
              std::size_t index) {
    if (T* target = link.TryGet()) return target;
    return Report(link, owner, ItemName(list, index));
}

template <class O, class P>
void RefuseValue(const O& owner, P field, std::string_view what) {
    throw ContentValueError(BadValueMessage(owner, FieldName(owner, field), what));
}

template <class O, class P>
void ReportValue(const O& owner, P field, std::string_view what) {
    Engine::Log::ErrorAt(&owner.Owner(), "{}",
                         BadValueMessage(owner, FieldName(owner, field), what));
}

}  // namespace Fwk::Utility
