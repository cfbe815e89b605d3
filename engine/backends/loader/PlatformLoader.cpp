// The platform opened at run time: the module beside the executable, loaded on the first call
// that needs it and kept until the process ends (objects it made may live that long).
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/backends/Platform.h"
#include "engine/backends/null/NullAudioOutput.h"
#include "engine/core/Log.h"

namespace Engine::Platform {
namespace {

// The module's file: beside the executable, else wherever the loader looks for libraries.
std::string ModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = self.parent_path() / TR_PLATFORM_MODULE_FILE;
        if (std::filesystem::exists(beside, ec)) return beside.string();
    }
    return TR_PLATFORM_MODULE_FILE;
}

// The module's entry; throws std::runtime_error naming the file when it cannot be opened.
const ModuleEntry& Module() {
    static const ModuleEntry* entry = nullptr;
    static std::string failure;
    if (entry) return *entry;
    if (failure.empty()) {
        const std::string path = ModulePath();
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            failure = "the platform module " + path + " cannot be loaded: " + (why ? why : "?");
        } else if (auto get = reinterpret_cast<const ModuleEntry* (*)()>(
                       dlsym(module, "TangleRacePlatformEntry"));
                   !get) {
            failure = "the platform module " + path + " has no entry point";
        } else if (const ModuleEntry* e = get(); !e || e->version != ModuleEntry::CurrentVersion) {
            failure = "the platform module " + path + " belongs to another build";
        } else {
            entry = e;
            return *entry;
        }
    }
    throw std::runtime_error(failure);
}

}  // namespace

std::unique_ptr<Shell> CreateWindowedShell(const ShellOptions& options, FrameLoop& loop) {
    return Module().createWindowedShell(options, loop);
}

std::unique_ptr<AudioOutput> CreateDeviceAudioOutput() {
    try {
        return Module().createDeviceAudioOutput();
    } catch (const std::runtime_error& e) {
        Log::Warning("audio: {}; the game runs without sound", e.what());
        return CreateNullAudioOutput();
    }
}

}  // namespace Engine::Platform
