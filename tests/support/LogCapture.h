// Collects the engine's log lines while alive, for tests that look at what was logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace TestSupport {

// Collects log lines while alive (and keeps them from the console), with logging forced on.
class LogCapture {
public:
    LogCapture() {
        Engine::Log::SetForceOn(true);
        _previous =
            Engine::Log::SetSink([this](const Engine::LogLine& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        Engine::Log::SetSink(std::move(_previous));
        Engine::Log::SetForceOn(false);
    }
    bool Contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.message.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<Engine::LogLine> lines;

private:
    Engine::LogSink _previous;
};

}  // namespace TestSupport
