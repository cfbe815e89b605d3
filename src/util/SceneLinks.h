// Checked use of the links a scene sets on a component: a link that is unset or points at a
// destroyed object is reported with the component's object path and the field's name, so a
// content author can find it. Two forms:
//   Require(link, *this, "ctlUi")   the target, or throws Engine::MissingObjectError (the
//                                   engine logs it and stops the hook, task or call);
//   Report(link, *this, "ctlUi")    the target, or nullptr after logging the error, for
//                                   callers that skip one item and go on with the rest.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"

namespace Fwk::Utility {

// "'Canvas/Result', Game.ResultController.ctlGameMain: the link to Game.GameMainController is
// not set" (or "points at a destroyed object" once it was set).
std::string MissingLinkMessage(const Engine::Component& owner, std::string_view field,
                               const std::type_info& target, bool neverSet);
template <class T>
std::string MissingLinkMessage(const Engine::Link<T>& link, const Engine::Component& owner,
                               std::string_view field) {
    return MissingLinkMessage(owner, field, typeid(T), link.GetHandle().IsNone());
}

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

// The field name of a list entry: "ctlCharacterMoves[3]".
std::string ItemName(std::string_view list, std::size_t index);

// Report for an entry of a list field, whose name ("list[index]") is put together only when
// the link is missing: resets walk these lists in frames the player sees.
template <class T>
T* Report(const Engine::Link<T>& link, const Engine::Component& owner, std::string_view list,
          std::size_t index) {
    if (T* target = link.TryGet()) return target;
    return Report(link, owner, ItemName(list, index));
}

}  // namespace Fwk::Utility
