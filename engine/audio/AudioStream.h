// Audio streams: a clip's samples read in order, a piece at a time, so that an output can play
// a long clip without holding it whole (see AudioClip::OpenStream). A stream belongs to the
// voice that reads it, and is read by one thread at a time.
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

// A voice's buffer filled from its stream: at the clip's end a looping voice goes on from the
// first frame, but a clip shorter than the buffer is started again at most MaxRewinds times
// (the piece comes out shorter), and a clip that gives nothing from its start ends, so that no
// clip makes the fill spin. Throws WavError as the stream.
struct StreamFill {
    static constexpr int MaxRewinds = 16;
    std::size_t frames = 0;  // filled into the buffer
    bool ended = false;      // the clip has nothing more to give
};
StreamFill FillFromStream(AudioStream& stream, std::span<std::int16_t> buffer, int channels,
                          bool loop);

}  // namespace Engine
