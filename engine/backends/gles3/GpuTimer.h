// The GPU's own time for each frame, where the driver offers timer queries
// (GL_EXT_disjoint_timer_query): one query around each frame's drawing, read a few frames
// later so that nothing waits for the GPU. Needs the GL context current for its whole life.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>

namespace Engine {

class GpuTimer {
public:
    GpuTimer();  // finds out whether the driver can time frames
    ~GpuTimer();
    GpuTimer(const GpuTimer&) = delete;
    GpuTimer& operator=(const GpuTimer&) = delete;

    bool Available() const { return _available; }
    // Around one frame's drawing; nothing happens where the driver cannot time.
    void Begin();
    void End();
    // Milliseconds of the newest frame whose time is known, negative while none is.
    double LastMs() const { return _lastMs; }

private:
    void Collect();  // takes the results that are ready, oldest first

    static constexpr std::size_t Depth = 4;  // frames in flight
    std::array<GLuint, Depth> _queries{};
    std::array<bool, Depth> _pending{};
    std::size_t _next = 0;
    bool _available = false;
    bool _running = false;
    double _lastMs = -1.0;
};

}  // namespace Engine
