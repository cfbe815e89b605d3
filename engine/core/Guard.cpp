/*
 * Turns a caught exception into one log line. The overloads taking a Component or a type_info work
 * out the type name, then pass on to the string_view overload, which extracts the reason and logs
 * it.
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeFacts.h"

namespace Engine {
namespace {

std::string ReasonOf(std::exception_ptr failure) {
    // An exception_ptr cannot be inspected directly, so it is rethrown and caught again by type.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception not derived from std::exception";
    }
}

}  // namespace

void ReportFailure(const SceneObject* object, std::string_view component, std::string_view running,
                   std::exception_ptr failure) {
    // Logging itself must not throw out of a guard.
    try {
        Log::ErrorAt(object, "{}.{} failed: {}", component, running, ReasonOf(failure));
    } catch (...) {
    }
}

void ReportFailure(const Component& component, std::string_view running,
                   std::exception_ptr failure) {
    // Building the type name can throw before the inner overload's own try is entered, and
    // GuardedCall is noexcept, so an escaping exception would terminate the program.
    try {
        ReportFailure(&component.Owner(), component.TypeName(), running, failure);
    } catch (...) {
    }
}

void ReportFailure(const SceneObject* object, const std::type_info& component,
                   std::string_view running, std::exception_ptr failure) {
    try {
        ReportFailure(object, TypeNameOf(component), running, failure);
    } catch (...) {
    }
}

}  // namespace Engine
