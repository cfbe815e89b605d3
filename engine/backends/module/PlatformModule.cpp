// The platform module's one entry point: the loader (PlatformLoader.cpp) finds it by name.
// The module carries the SDL, GLES 3 and OpenAL backends and takes everything else of the
// engine from the executable that opens it. The executable's symbols win over the module's,
// so the entry names the backends' own functions, not those of Platform.h (which the
// executable defines itself, to call this).
#include "engine/backends/Platform.h"
#include "engine/backends/openal/OpenAlAudio.h"
#include "engine/backends/sdl/WindowedShell.h"

extern "C" __attribute__((visibility("default"))) const Engine::Platform::ModuleEntry*
TangleRacePlatformEntry() {
    static const Engine::Platform::ModuleEntry entry{Engine::Platform::ModuleEntry::CurrentVersion,
                                                     &Engine::CreateSdlShell,
                                                     &Engine::CreateOpenAlOutput};
    return &entry;
}
