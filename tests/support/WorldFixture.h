// A world and its frame loop for tests, stepped by hand with a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"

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

class WorldFixture : public testing::Test {
protected:
    static constexpr float Step = 1.0f / 30.0f;

    void Frame(float seconds = Step) { loop.RunFrame(seconds); }
    void Frames(int count, float seconds = Step) {
        for (int i = 0; i < count; ++i) loop.RunFrame(seconds);
    }
    Engine::SceneObject& Make(std::string name, Engine::SceneObject* parent = nullptr) {
        return world.CreateObject(std::move(name), parent);
    }

    Engine::World world;
    Engine::FrameLoop loop{world};
};

}  // namespace TestSupport
