// The spdlog logger behind the engine's Log facade: lines go to standard error (coloured on
// a terminal) as "time [level] context: message". The facade keeps the switch; this logger
// writes every line the facade lets through. An Android sink comes later.
#pragma once

#include "engine/core/Log.h"

namespace Engine {

// Makes the facade forward to the spdlog logger; returns the sink it replaced.
LogSink InstallDefaultLogSink();

}  // namespace Engine
