// A streamed clip on one OpenAL source: a few buffers queued on the source and refilled from
// the clip's stream as they play out, so a long clip plays without being held whole. The
// stream is decoded ahead on a thread of its own where the build has threads
// (AudioStreamAhead.h), so a refill copies samples. Looping happens here (the source itself
// never loops). Owned by the voice whose source it feeds;
// main thread only, with that voice's context current.
//
// Nothing here throws for a clip that fails: a stream that cannot open, read or rewind stays
// silent from there on, and the clip records and logs its failure once (AudioClip::Fail), so
// it is not opened again.
#pragma once

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/WavFile.h"

namespace Engine {

class AlStream {
public:
    static constexpr int BufferCount = 4;
    static constexpr std::size_t BufferFrames = 8192;  // about 0.19 s at 44.1 kHz

    // Reads `clip` (which the caller keeps) on `source`.
    AlStream(ALuint source, const AudioClip& clip);
    ~AlStream();  // takes its buffers off the source
    AlStream(const AlStream&) = delete;
    AlStream& operator=(const AlStream&) = delete;

    // From the first frame, whatever the state.
    void Play(bool loop);
    void Stop();
    void Pause();
    void Resume();
    void SetLoop(bool loop) { _loop = loop; }
    // Refills the buffers that have played out, queues one more of those Play left empty,
    // and restarts a source that ran dry while playing. Called at least once a frame.
    void Pump();

    VoiceState State() const;
    // Frames into the clip of the sample being played.
    std::uint64_t Position() const;

private:
    void Clear();                        // stops the source and takes every buffer off it
    bool Fill(ALuint buffer);            // false once the clip has nothing more to give
    void Broken(const WavError& error);  // the stream ends for good
    ALint SourceState() const;

    ALuint _source;
    const AudioClip& _clip;
    std::unique_ptr<AudioStream> _stream;  // none once it failed
    std::array<ALuint, BufferCount> _buffers{};
    std::array<std::size_t, BufferCount> _bufferFrames{};  // what each buffer holds
    int _spare = 0;  // the last _spare of _buffers are not queued yet (since Play)
    std::vector<std::int16_t> _scratch;
    std::uint64_t _played = 0;  // frames of the buffers taken off the source since Play
    bool _loop = false;
    bool _ended = false;  // the clip's last frame is queued (not looping)
    VoiceState _state = VoiceState::Stopped;
};

}  // namespace Engine
