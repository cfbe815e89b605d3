// The samples of a clip read from a file, in pages of their own from the system (a private
// anonymous mapping) rather than the heap: a clip is read at its first play, mid-frame, and a
// frame of a race allocates nothing. Owns the pages; the samples live as long as the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine {

class AudioClipSamples {
public:
    AudioClipSamples() = default;
    // Room for `count` samples, zeroed. Throws std::bad_alloc when the system has none.
    explicit AudioClipSamples(std::size_t count);
    ~AudioClipSamples();
    AudioClipSamples(AudioClipSamples&& other) noexcept;
    AudioClipSamples& operator=(AudioClipSamples&& other) noexcept;
    AudioClipSamples(const AudioClipSamples&) = delete;
    AudioClipSamples& operator=(const AudioClipSamples&) = delete;

    std::span<std::int16_t> Span() const { return {_data, _count}; }

private:
    std::int16_t* _data = nullptr;
    std::size_t _count = 0;
};

}  // namespace Engine
