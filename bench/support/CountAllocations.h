// Counts heap allocations, for benchmarks that check a steady frame allocates nothing: the
// game's counting operator new (src/HeapCounter.cpp, linked into every benchmark), switched
// on for the whole program by including this header.
#pragma once

#include <cstddef>

#include "src/HeapCounter.h"

namespace BenchSupport {
inline const bool g_counting = (HeapCounter::SetCounting(true), true);
// Allocations made so far by this process.
inline std::size_t AllocationCount() {
    return static_cast<std::size_t>(HeapCounter::Count());
}
}  // namespace BenchSupport
