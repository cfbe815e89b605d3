#include "engine/io/Logging.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>

namespace Engine {
namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

}  // namespace

LogSink InstallDefaultLogSink() {
    // Not registered with spdlog by name, so installing twice simply replaces the logger.
    auto logger = std::make_shared<spdlog::logger>(
        "engine", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("%H:%M:%S.%e [%^%l%$] %v");
    // The facade's switch decides what is written; the logger passes everything on.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    return Log::SetSink([logger](const LogLine& line) {
        if (line.context.empty())
            logger->log(ToSpdlog(line.level), "{}", line.message);
        else
            logger->log(ToSpdlog(line.level), "{}: {}", line.context, line.message);
    });
}

}  // namespace Engine
