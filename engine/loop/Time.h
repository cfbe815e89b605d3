// Frame time, read by game code through the static Time facade (the current world's clock).
// Game logic never reads the wall clock, only these values, so headless runs replay exactly.
#pragma once

#include <cstdint>

namespace Engine {

// The clock of one world; FrameLoop advances it in step 2 of each frame.
struct TimeState {
    float deltaTime = 0.0f;  // scaled frame time (the fixed interval inside physics steps)
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;          // physics interval
    float maximumDeltaTime = 1.0f / 3.0f;  // longer real frames are cut to this
    double gameTime = 0.0;                 // accumulated scaled time
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;  // frames begun, the current one included
    int targetFrameRate = 60;      // <= 0: as fast as possible
    int vSyncCount = 0;            // 0: off; n: present every n-th vertical blank
    bool inPhysicsStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are refused (std::invalid_argument)
    static double GameTime();
    static double UnscaledTime();
    static std::uint64_t FrameCount();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // must be > 0

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static int VSyncCount();
    static void SetVSyncCount(int count);  // clamped to 0..4
};

}  // namespace Engine
