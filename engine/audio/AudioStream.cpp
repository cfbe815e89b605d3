/*
 * Fills one buffer from a stream, rewinding at the clip's end for a looping voice.
 */
#include "engine/audio/AudioStream.h"

namespace Engine {

StreamFill FillFromStream(AudioStream& stream, std::span<std::int16_t> buffer, int channels,
                          bool loop) {
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t wanted = buffer.size() / width;
    StreamFill fill;
    int rewinds = 0;
    bool fromStart = false;  // the last read began at a rewind
    while (fill.frames < wanted) {
        const std::size_t got = stream.Read(buffer.subspan(fill.frames * width));
        fill.frames += got;
        if (fill.frames == wanted) break;
        if (!loop || (fromStart && got == 0)) {
            fill.ended = true;
            break;
        }
        // For a looping 10-frame clip and a 1000-frame buffer, the first read and 16 rewinds give
        // 170 frames, and `ended` stays false.
        if (rewinds++ == StreamFill::MaxRewinds) break;
        stream.Rewind();
        fromStart = true;
    }
    return fill;
}

}  // namespace Engine
