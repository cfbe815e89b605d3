// The platform's window and sound device, the parts that need SDL, GL and AL. Two builds
// provide them: engine_backends links them in (tests, benchmarks, tools), while the game's
// executable links engine_backends_loader, which opens the platform module
// (libtangle-race-platform.so, beside the executable) at run time, the first time a window or
// a sound device is asked for. A headless run therefore loads none of those libraries.
#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/backends/Shell.h"

namespace Engine::Platform {

// A window shell (Shell::Create calls this for windowed options). Throws std::runtime_error
// when the window, its GL context or the platform module cannot be had.
std::unique_ptr<Shell> CreateWindowedShell(const ShellOptions& options, FrameLoop& loop);

// The default sound device. When none opens (no sound card, or no platform module), logs one
// warning and returns the null output, so the game runs on in silence.
std::unique_ptr<AudioOutput> CreateDeviceAudioOutput();

// What the platform module hands the loader (PlatformModule.cpp, PlatformLoader.cpp).
struct ModuleEntry {
    static constexpr int CurrentVersion = 2;
    int version = CurrentVersion;
    std::unique_ptr<Shell> (*createWindowedShell)(const ShellOptions&, FrameLoop&) = nullptr;
    std::unique_ptr<AudioOutput> (*createDeviceAudioOutput)() = nullptr;
};

}  // namespace Engine::Platform
