// The process's memory as the system reports it (Linux: /proc/self/status), for reports such
// as --stats. Process-wide, read on each call.
#pragma once

#include <cstddef>

namespace Engine {

class ProcessMemory {
public:
    // The most resident memory the process has had (VmHWM), in bytes; 0 where unknown.
    static std::size_t PeakResidentBytes();
    // Resident memory now (VmRSS), in bytes; 0 where unknown.
    static std::size_t ResidentBytes();
};

}  // namespace Engine
