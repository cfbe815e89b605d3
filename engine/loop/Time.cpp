/*
 * Static getters and setters over the clock of World::Current(), which is looked up at each call,
 * so the same call reads another clock once the current world changes. Getters use the read-only
 * Clock(); setters write through MutableClock(), and a refused value throws before anything is
 * written.
 */
#include "engine/loop/Time.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"

namespace Engine {
namespace {
// Readers go through the world's read-only clock; setters (members of Time, a friend of the
// world) check their values and write it.
const TimeState& Clock() {
    return World::Current().Clock();
}
}  // namespace

float Time::DeltaTime() {
    const TimeState& c = Clock();
    return c.inPhysicsStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // The negated comparison also refuses NaN, which compares false with everything. Zero passes.
    if (!(scale >= 0.0f)) throw std::invalid_argument("time scale must be zero or more");
    World::Current().MutableClock().timeScale = scale;
}
double Time::GameTime() {
    return Clock().gameTime;
}
double Time::UnscaledTime() {
    return Clock().unscaledTime;
}
std::uint64_t Time::FrameCount() {
    return Clock().frameCount;
}
float Time::FixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) throw std::invalid_argument("the physics interval must be positive");
    World::Current().MutableClock().fixedDeltaTime = seconds;
}
int Time::TargetFrameRate() {
    return Clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    World::Current().MutableClock().targetFrameRate = framesPerSecond;
}
int Time::VSyncCount() {
    return Clock().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    // Counts out of range are pulled in, not refused: -1 becomes 0 and 9 becomes 4.
    World::Current().MutableClock().vSyncCount = std::clamp(count, 0, 4);
}

}  // namespace Engine
