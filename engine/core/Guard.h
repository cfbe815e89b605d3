// The one guard around every call from the engine into user code: hooks, trigger and pause
// messages, delayed calls, frame task steps, tween completions, event listeners, the
// before-first-scene-load hooks and the frame loop's own steps. It catches everything (also
// exceptions not derived from std::exception), logs one error line and returns, so that the
// operation that failed stops and the rest of the frame goes on. The line has one format:
//
//     context: the scene object's name (empty when no object is involved)
//     message: "<component>.<what was running> failed: <reason>"
//
// for example "Runner: Game.RunnerController.Update failed: missing object Goal". The component
// is the registered type name, or the C++ class name of an engine part.
#pragma once

#include <exception>
#include <string_view>
#include <typeinfo>

namespace Engine {

class Component;
class SceneObject;

// Logs a failure caught by a guard (the current exception's reason).
void ReportFailure(const SceneObject* object, std::string_view component, std::string_view running,
                   std::exception_ptr failure);
void ReportFailure(const Component& component, std::string_view running,
                   std::exception_ptr failure);
void ReportFailure(const SceneObject* object, const std::type_info& component,
                   std::string_view running, std::exception_ptr failure);

// Runs f; true when it returned normally, false when it threw (and the failure was logged).
template <class F>
bool GuardedCall(const Component& component, std::string_view running, F&& f) noexcept;
template <class F>
bool GuardedCall(const SceneObject* object, std::string_view component, std::string_view running,
                 F&& f) noexcept;
// For engine parts that are not components (frame systems, UI drawers): the class name is
// looked up only when something failed.
template <class F>
bool GuardedCall(const SceneObject* object, const std::type_info& component,
                 std::string_view running, F&& f) noexcept;

// --- implementation -------------------------------------------------------------------------

namespace Detail {
// Always inlined: hooks run through here thousands of times a frame, and the call they guard
// should stay as cheap as a plain call (the catch costs nothing until something throws).
template <class F, class R>
[[gnu::always_inline]] inline bool Guard(F& f, const R& report) noexcept {
    try {
        f();
        return true;
    } catch (...) {
        report(std::current_exception());
        return false;
    }
}
}  // namespace Detail

template <class F>
[[gnu::always_inline]] inline bool GuardedCall(const Component& component, std::string_view running,
                                               F&& f) noexcept {
    return Detail::Guard(f, [&](std::exception_ptr e) { ReportFailure(component, running, e); });
}

template <class F>
[[gnu::always_inline]] inline bool GuardedCall(const SceneObject* object,
                                               std::string_view component, std::string_view running,
                                               F&& f) noexcept {
    return Detail::Guard(
        f, [&](std::exception_ptr e) { ReportFailure(object, component, running, e); });
}

template <class F>
[[gnu::always_inline]] inline bool GuardedCall(const SceneObject* object,
                                               const std::type_info& component,
                                               std::string_view running, F&& f) noexcept {
    return Detail::Guard(
        f, [&](std::exception_ptr e) { ReportFailure(object, component, running, e); });
}

}  // namespace Engine
