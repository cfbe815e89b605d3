// Counts heap allocations, for benchmarks that check a steady frame allocates nothing.
// Replaces the global operator new and delete: include it in exactly one file of a program.
#pragma once

// Our operator new takes from malloc and our delete gives back with free; GCC cannot see
// that they pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace BenchSupport {
inline std::size_t g_allocations = 0;
// Allocations made so far by this process.
inline std::size_t AllocationCount() {
    return g_allocations;
}
}  // namespace BenchSupport

void* operator new(std::size_t size) {
    ++BenchSupport::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++BenchSupport::g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
