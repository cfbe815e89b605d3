// The game's --stats: frame time percentiles, the eleven steps, draws, triangles, the
// renderer's time, heap allocations per frame, peak memory and the anti-aliasing in use,
// printed to standard error every N seconds (when asked) and once at exit, when this object
// goes. Without --stats none is made and frames pay nothing.
#pragma once

#include "engine/loop/FrameStats.h"

namespace Engine {
class FrameLoop;
}

class RunStats {
public:
    // Probes `loop` from now on; `everySeconds` <= 0 reports at exit only.
    RunStats(Engine::FrameLoop& loop, double everySeconds);
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

private:
    Engine::FrameLoop& _loop;
    Engine::FrameStats _stats;
    int _windows = 0;
};
