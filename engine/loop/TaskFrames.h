// The memory of frame tasks' coroutine frames: kept on free lists by size once a task ends,
// so that starting a task of a size that has run before touches no heap (events start
// tasks mid-race), and frames of a new size are cut from 16 KB chunks. Frames above a few
// kilobytes, and sanitizer builds (so that the sanitizer sees every frame's life), go straight to
// the heap.
#pragma once

#include <cstddef>

namespace Engine::TaskFrames {

void* Allocate(std::size_t size);
// `size` is the one the frame was allocated with.
void Release(void* frame, std::size_t size) noexcept;

}  // namespace Engine::TaskFrames
