// Heap allocations of the whole process, for --stats: counted by this program's replacement of
// the global operator new (HeapCounter.cpp, linked into the game's executable only), and only
// while counting is on. Builds with AddressSanitizer keep the sanitizer's operator new and
// count nothing.
#pragma once

#include <cstdint>

namespace HeapCounter {

// False where allocations cannot be counted (sanitizer builds).
bool Available();
void SetCounting(bool on);
// Allocations made while counting was on.
std::uint64_t Count();

}  // namespace HeapCounter
