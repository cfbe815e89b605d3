// The windowed shell on SDL: a window with its GL ES 3 context, the GLES 3 renderer, SDL's
// events as pointer input, and frames paced to Time::TargetFrameRate and Time::VSyncCount.
#pragma once

#include <memory>

#include "engine/backends/Shell.h"

namespace Engine {

// Throws std::runtime_error when the window or its GL context cannot be made.
std::unique_ptr<Shell> CreateSdlShell(const ShellOptions& options, FrameLoop& loop);

}  // namespace Engine
