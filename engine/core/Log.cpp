/*
 * Filters log messages and routes them to one replaceable sink. Write drops a message while
 * logging is off; otherwise it copies the text and the context object's name into a LogLine and
 * passes that on.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

bool g_enabled = true;
// Wins over g_enabled: while this is set, SetEnabled(false) silences nothing.
bool g_forceOn = false;

void DefaultSink(const LogLine& line) {
    if (line.context.empty())
        std::fprintf(stderr, "[%s] %s\n", ToString(line.level).data(), line.message.c_str());
    else
        std::fprintf(stderr, "[%s] %s: %s\n", ToString(line.level).data(), line.context.c_str(),
                     line.message.c_str());
}

LogSink& Sink() {
    static LogSink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::IsEnabled() {
    return g_enabled || g_forceOn;
}
void Log::SetForceOn(bool forceOn) {
    g_forceOn = forceOn;
}

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    // An empty sink restores the default, so Write can call the sink without checking it.
    Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return previous;
}

void Log::Write(LogLevel level, const SceneObject* context, std::string_view message) {
    if (!IsEnabled()) return;
    LogLine line{level, context ? context->name : std::string(), std::string(message)};
    Sink()(line);
}

// DefaultSink prints the result's data() with %s, so every name returned must be null-terminated,
// as these literals are.
std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace Engine
