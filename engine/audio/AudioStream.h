// Audio streams: a clip's samples read in order, a piece at a time, so that an output can play
// a long clip without holding it whole (see AudioClip::OpenStream). A stream belongs to the
// voice that reads it; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine {

class AudioStream {
public:
    virtual ~AudioStream() = default;

    // Fills `out` with whole frames of interleaved samples from where the stream stands;
    // returns the frames read, fewer than asked only at the end of the clip (0 past it).
    // Throws WavError naming the file when it can no longer be read.
    virtual std::size_t Read(std::span<std::int16_t> out) = 0;
    // Back to the first frame.
    virtual void Rewind() = 0;
};

}  // namespace Engine
