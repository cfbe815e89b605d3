#include "engine/backends/openal/AlStream.h"

#include <algorithm>

#include "engine/audio/AudioStreamAhead.h"

namespace Engine {

AlStream::AlStream(ALuint source, const AudioClip& clip) : _source(source), _clip(clip) {
    alGenBuffers(BufferCount, _buffers.data());
    try {
        // Decoded ahead from now, so that Play and the refills find the samples waiting.
        _stream = DecodeAhead(clip.OpenStream(), clip.Channels(), BufferCount * BufferFrames);
        _scratch.resize(BufferFrames * static_cast<std::size_t>(clip.Channels()));
    } catch (const WavError& e) {
        Broken(e);
    }
}

void AlStream::Broken(const WavError& error) {
    _clip.Fail(error.what());
    _stream.reset();
    _ended = true;
}

AlStream::~AlStream() {
    // AL refuses to delete a buffer that is still on a source, so the queue comes off first.
    Clear();
    alDeleteBuffers(BufferCount, _buffers.data());
}

void AlStream::Clear() {
    // The source must be stopped first: AL rejects a change of AL_BUFFER while it is playing or
    // paused.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);  // takes the whole queue off
}

ALint AlStream::SourceState() const {
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state;
}

bool AlStream::Fill(ALuint buffer) {
    if (_ended || !_stream) return false;
    const std::size_t channels = static_cast<std::size_t>(_clip.Channels());
    std::size_t frames = 0;
    try {
        const StreamFill fill =
            FillFromStream(*_stream, _scratch, static_cast<int>(channels), _loop);
        frames = fill.frames;
        _ended = fill.ended;
    } catch (const WavError& e) {
        Broken(e);  // the clip ends here
    }
    if (frames == 0) return false;
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, _scratch.data(),
                 ALsizei(frames * channels * sizeof(std::int16_t)), _clip.SampleRate());
    const auto slot = static_cast<std::size_t>(std::find(_buffers.begin(), _buffers.end(), buffer) -
                                               _buffers.begin());
    _bufferFrames[slot] = frames;
    alSourceQueueBuffers(_source, 1, &buffer);
    return true;
}

void AlStream::Play(bool loop) {
    Clear();
    _loop = loop;
    _played = 0;
    _state = VoiceState::Stopped;
    if (!_stream) return;  // failed: silent
    _ended = false;
    try {
        _stream->Rewind();
    } catch (const WavError& e) {
        Broken(e);
        return;
    }
    // One buffer to start with; Pump queues the others, one a call, so that the frame that
    // starts the music decodes no more than that where nothing decodes ahead (the browser).
    _spare = BufferCount;
    if (Fill(_buffers[0])) _spare = BufferCount - 1;
    alSourcePlay(_source);
    _state = VoiceState::Playing;
}

void AlStream::Stop() {
    Clear();
    _state = VoiceState::Stopped;
}

void AlStream::Pause() {
    // Asks State() rather than _state, which still says Playing between the clip's end and the
    // next Pump; a finished stream must not become Paused.
    if (State() != VoiceState::Playing) return;
    alSourcePause(_source);
    _state = VoiceState::Paused;
}

void AlStream::Resume() {
    if (_state != VoiceState::Paused) return;
    alSourcePlay(_source);
    _state = VoiceState::Playing;
}

void AlStream::Pump() {
    if (_state == VoiceState::Stopped) return;
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        const auto slot = static_cast<std::size_t>(
            std::find(_buffers.begin(), _buffers.end(), buffer) - _buffers.begin());
        if (slot < _bufferFrames.size()) _played += _bufferFrames[slot];
        Fill(buffer);
    }
    if (_spare > 0 && Fill(_buffers[BufferCount - _spare])) --_spare;
    if (State() == VoiceState::Stopped) {
        _state = VoiceState::Stopped;
        return;
    }
    // Ran dry (a long frame): it goes on from where the queue starts again.
    if (_state == VoiceState::Playing && SourceState() != AL_PLAYING) alSourcePlay(_source);
}

VoiceState AlStream::State() const {
    if (_state != VoiceState::Playing) return _state;
    // Until the last frame is queued, a stopped source only means that a refill came late, so the
    // voice still counts as playing.
    if (!_ended || SourceState() == AL_PLAYING) return VoiceState::Playing;
    // The source stops when its queue runs out: the end, if the last buffer is queued.
    ALint queued = 0, processed = 0;
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    // Equal counts, 0 and 0 included, mean that nothing queued is left to play.
    return queued == processed ? VoiceState::Stopped : VoiceState::Playing;
}

std::uint64_t AlStream::Position() const {
    if (State() == VoiceState::Stopped) return 0;
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    const std::uint64_t frames = _clip.Frames();
    // The source's offset counts from the head of the present queue and _played covers the buffers
    // already taken off, so no frame counts twice. With 5000 frames in the clip, _played 8192 and
    // offset 100, the sum 8292 gives 3292.
    const std::uint64_t at = _played + static_cast<std::uint64_t>(std::max(offset, 0));
    return frames ? at % frames : 0;
}

}  // namespace Engine
