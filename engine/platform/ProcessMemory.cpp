/*
 * Looks up one named line of the process status file and turns its kilobyte figure into bytes.
 */
#include "engine/platform/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine {
namespace {

// The "NAME:   1234 kB" line of /proc/self/status, in bytes.
std::size_t StatusKilobytes(const char* name) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    std::size_t bytes = 0;
    const std::size_t length = std::strlen(name);
    // The colon test stops a longer name with the same beginning from matching. A figure of 1234
    // gives 1234 * 1024 = 1263616; if no line matches, the result stays 0.
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            bytes = static_cast<std::size_t>(std::strtoull(line + length + 1, nullptr, 10)) * 1024;
            break;
        }
    std::fclose(status);
    return bytes;
}

}  // namespace

std::size_t ProcessMemory::PeakResidentBytes() {
    return StatusKilobytes("VmHWM");
}

std::size_t ProcessMemory::ResidentBytes() {
    return StatusKilobytes("VmRSS");
}

}  // namespace Engine
