// Logging facade of the engine: levels, an optional context object, a global switch.
// The sink is replaceable (io/ installs the spdlog one; tests capture lines).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string context;  // name of the context object, empty without one
    std::string message;
};

using LogSink = std::function<void(const LogLine&)>;

class Log {
public:
    // --- switch -----------------------------------------------------------------------------
    // Off drops every line. ForceOn (the --log flag) makes SetEnabled(false) ineffective.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetForceOn(bool forceOn);

    // --- sink -------------------------------------------------------------------------------
    // Replaces the sink and returns the previous one. The default writes to standard error.
    static LogSink SetSink(LogSink sink);

    // --- writing ----------------------------------------------------------------------------
    static void Write(LogLevel level, const SceneObject* context, std::string_view message);

    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled())
            Write(LogLevel::Info, nullptr, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled())
            Write(LogLevel::Warning, nullptr, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled())
            Write(LogLevel::Error, nullptr, fmt::format(f, std::forward<Args>(args)...));
    }
    // Forms with a context object, whose name is attached to the line.
    template <class... Args>
    static void InfoAt(const SceneObject* ctx, fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled()) Write(LogLevel::Info, ctx, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningAt(const SceneObject* ctx, fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled()) Write(LogLevel::Warning, ctx, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorAt(const SceneObject* ctx, fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled()) Write(LogLevel::Error, ctx, fmt::format(f, std::forward<Args>(args)...));
    }
};

std::string_view ToString(LogLevel level);

}  // namespace Engine
