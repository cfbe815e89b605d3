// A stream decoded ahead on a thread of its own, so that the frame that refills a voice's
// buffer copies samples instead of decoding them. It reads as the stream it wraps would, frame
// for frame (the same samples, the same short read at the clip's end, the same errors), so a
// caller cannot tell the two apart but by the time a read takes. Past the clip's end it goes
// on decoding from the first frame, so that a looping voice's rewind costs nothing.
//
// Reads wait for the decoder when it is behind (only just after a start or a rewind from the
// middle); one caller reads it at a time, as any stream. Where no thread can be made, it
// reads the stream on the caller's thread.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioStream.h"

namespace Engine {

// `stream` decoded ahead by up to `frames` frames of `channels` interleaved samples. Where
// the build has no threads (the browser's), returns `stream` itself, read on the caller's
// thread as before.
std::unique_ptr<AudioStream> DecodeAhead(std::unique_ptr<AudioStream> stream, int channels,
                                         std::size_t frames);

class AudioStreamAhead final : public AudioStream {
public:
    AudioStreamAhead(std::unique_ptr<AudioStream> stream, int channels, std::size_t frames);
    ~AudioStreamAhead() override;  // stops the decoder
    AudioStreamAhead(const AudioStreamAhead&) = delete;
    AudioStreamAhead& operator=(const AudioStreamAhead&) = delete;

    std::size_t Read(std::span<std::int16_t> out) override;
    void Rewind() override;

private:
    static constexpr std::size_t Chunk = 2048;  // frames decoded at a time
    static constexpr std::size_t MaxEnds = 16;  // clip ends held ahead (short clips)

    void Decode();  // the decoder's thread
    // Under the lock.
    std::size_t Free() const { return _capacity - static_cast<std::size_t>(_written - _read); }
    void CopyOut(std::int16_t* to, std::size_t frames);
    void Restart();

    std::unique_ptr<AudioStream> _stream;  // read by the decoder's thread only
    const std::size_t _width;              // samples a frame
    const std::size_t _capacity;           // frames the ring holds
    std::vector<std::int16_t> _ring;
    std::vector<std::int16_t> _chunk;  // the decoder's own

    std::mutex _mutex;
    std::condition_variable _changed;
    // Frames counted from the last restart; the ring holds [_read, _written).
    std::uint64_t _read = 0;
    std::uint64_t _written = 0;
    std::array<std::uint64_t, MaxEnds> _ends{};  // where each lap of the clip ends, in order
    std::size_t _firstEnd = 0, _endCount = 0;
    std::uint64_t _readInLap = 0;   // frames read since the lap began
    std::string _error;             // the decoder stopped here (at _written)
    bool _finished = false;         // nothing more comes until a restart
    bool _rewind = false;           // the decoder starts again from the first frame
    std::uint64_t _generation = 0;  // restarts so far: a chunk of an older one is dropped
    bool _quit = false;
    bool _inline = false;  // no decoder thread could be made
    std::thread _decoder;
};

}  // namespace Engine
