// A world and its frame loop for tests, stepped by hand with a fixed frame time. The process-wide
// state around it is reset before and after every test by the test main (support/ProcessState.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"
#include "support/LogCapture.h"

namespace TestSupport {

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
