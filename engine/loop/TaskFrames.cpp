#include "engine/loop/TaskFrames.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TR_FRAMES_UNPOOLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TR_FRAMES_UNPOOLED 1
#endif
#endif

namespace Engine::TaskFrames {

#ifdef TR_FRAMES_UNPOOLED
void* Allocate(std::size_t size) {
    return ::operator new(size);
}
void Release(void* frame, std::size_t) noexcept {
    ::operator delete(frame);
}
#else
namespace {

constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 64;  // up to 4 KB

struct FreeFrame {
    FreeFrame* next;
};

// Frames of a size not seen before are cut from chunks, so that the first task of its kind
// mid-game costs a heap allocation only when a chunk runs out.
constexpr std::size_t ChunkBytes = 16 * 1024;

// Never destroyed: a frame may end after static destructors have run. The lists are few
// and small; a mutex keeps a task started on another thread (a test's) safe.
struct Pool {
    std::mutex mutex;
    FreeFrame* free[Classes] = {};
    unsigned char* chunk = nullptr;  // the unused rest of the current chunk
    std::size_t chunkLeft = 0;
};
Pool& Shared() {
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + Granule - 1) / Granule - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (size == 0 || c >= Classes) return ::operator new(size);
    Pool& pool = Shared();
    std::lock_guard lock(pool.mutex);
    if (FreeFrame* f = pool.free[c]) {
        pool.free[c] = f->next;
        return f;
    }
    const std::size_t bytes = (c + 1) * Granule;
    if (pool.chunkLeft < bytes) {
        pool.chunk = static_cast<unsigned char*>(::operator new(ChunkBytes));
        pool.chunkLeft = ChunkBytes;
    }
    void* frame = pool.chunk;
    pool.chunk += bytes;
    pool.chunkLeft -= bytes;
    return frame;
}

void Release(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (size == 0 || c >= Classes) return ::operator delete(frame);
    Pool& pool = Shared();
    std::lock_guard lock(pool.mutex);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool.free[c];
    pool.free[c] = f;
}
#endif

}  // namespace Engine::TaskFrames
