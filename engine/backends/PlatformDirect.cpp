// The platform linked in: SDL for the window, OpenAL for the sound device.
#include "engine/backends/Platform.h"
#include "engine/backends/openal/OpenAlAudio.h"
#include "engine/backends/sdl/WindowedShell.h"

namespace Engine::Platform {

std::unique_ptr<Shell> CreateWindowedShell(const ShellOptions& options, FrameLoop& loop) {
    return CreateSdlShell(options, loop);
}

std::unique_ptr<AudioOutput> CreateDeviceAudioOutput() {
    return CreateOpenAlOutput();
}

}  // namespace Engine::Platform
