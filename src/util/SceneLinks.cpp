/*
 * Formats the texts that the header's Require, Report, RefuseValue and ReportValue throw or log,
 * once they have found a problem.
 */
#include "src/util/SceneLinks.h"

#include <fmt/format.h>

#include "engine/core/TypeFacts.h"

namespace Fwk::Utility {

std::string MissingLinkMessage(const Engine::Component& owner, std::string_view field,
                               const std::type_info& target, bool neverSet) {
    return fmt::format("'{}', {}.{}: the link to {} {}", owner.Owner().Path(), owner.TypeName(),
                       field, Engine::TypeNameOf(target),
                       neverSet ? "is not set" : "points at a destroyed object");
}

std::string BadValueMessage(const Engine::Component& owner, std::string_view field,
                            std::string_view what) {
    // `what` is an argument, not part of the format string, so braces in it print unchanged.
    return fmt::format("'{}', {}.{}: {}", owner.Owner().Path(), owner.TypeName(), field, what);
}

// Zero-based and unchecked: ("list", 3) gives "list[3]", the fourth entry.
std::string ItemName(std::string_view list, std::size_t index) {
    return fmt::format("{}[{}]", list, index);
}

}  // namespace Fwk::Utility
