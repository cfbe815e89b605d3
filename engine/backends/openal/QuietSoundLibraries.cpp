#include "engine/backends/openal/QuietSoundLibraries.h"

#include <cstdlib>

#include "engine/core/Log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace Engine {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA's error handler: OpenAL Soft loads the library itself, so it is reached through the
// loader rather than linked, and stays loaded for as long as the handler is set.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA: nothing to quiet
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}
#endif

}  // namespace

void QuietSoundLibraries() {
    static bool done = false;
    if (done || Log::IsEnabled()) return;
    done = true;
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);  // read when OpenAL Soft first opens a device
#if defined(__linux__) && !defined(__ANDROID__)
    QuietAlsa();
#endif
}

}  // namespace Engine
