/*
 * Maps anonymous pages for a clip's samples and hands their ownership on by move, so that the one
 * object holding the pointer unmaps them.
 */
#include "engine/audio/AudioClipSamples.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace Engine {
namespace {

#ifdef MAP_POPULATE
constexpr int Populate = MAP_POPULATE;
#else
constexpr int Populate = 0;
#endif

}  // namespace

AudioClipSamples::AudioClipSamples(std::size_t count) {
    // mmap refuses a zero length, so an empty object keeps a null pointer, which the destructor
    // skips.
    if (count == 0) return;
    // Otherwise the byte count could wrap round and map less than Span() then claims.
    if (count > SIZE_MAX / sizeof(std::int16_t)) throw std::bad_alloc();
    // Populated at once: the read fills every page anyway, and one call beats a fault a page.
    void* pages = ::mmap(nullptr, count * sizeof(std::int16_t), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | Populate, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    _data = static_cast<std::int16_t*>(pages);
    _count = count;
}

AudioClipSamples::~AudioClipSamples() {
    if (_data) ::munmap(_data, _count * sizeof(std::int16_t));
}

AudioClipSamples::AudioClipSamples(AudioClipSamples&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _count(std::exchange(other._count, 0)) {}

AudioClipSamples& AudioClipSamples::operator=(AudioClipSamples&& other) noexcept {
    // Takes the old pages, which are unmapped when this local goes out of scope.
    AudioClipSamples gone(std::move(*this));
    _data = std::exchange(other._data, nullptr);
    _count = std::exchange(other._count, 0);
    return *this;
}

}  // namespace Engine
