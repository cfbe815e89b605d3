/*
 * Decodes a stream on its own thread into a ring of frames that the caller's reads copy out of.
 * `_read` and `_written` only grow between restarts and are taken modulo `_capacity` to find a
 * place in the ring, while `_ends` queues where laps finish. `_mutex` guards this shared state and
 * is let go during decoding; `_changed` wakes either side. Rewind steps into the next lap when the
 * reader stands at an end, and from mid-lap has Restart discard what was decoded.
 */
#include "engine/audio/AudioStreamAhead.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/WavFile.h"  // WavError

namespace Engine {

std::unique_ptr<AudioStream> DecodeAhead(std::unique_ptr<AudioStream> stream, int channels,
                                         std::size_t frames) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)channels;
    (void)frames;
    return stream;
#else
    return std::make_unique<AudioStreamAhead>(std::move(stream), channels, frames);
#endif
}

AudioStreamAhead::AudioStreamAhead(std::unique_ptr<AudioStream> stream, int channels,
                                   std::size_t frames)
    : _stream(std::move(stream)),
      _width(static_cast<std::size_t>(channels)),
      _capacity(std::max(frames, Chunk)),
      _ring(_capacity * _width),
      _chunk(Chunk * _width) {
    try {
        // Started in the body, once the ring and the chunk exist, as the thread may use them at
        // once.
        _decoder = std::thread([this] { Decode(); });
    } catch (const std::system_error&) {
        _inline = true;  // no thread to be had: read on the caller's, as the stream itself
    }
}

AudioStreamAhead::~AudioStreamAhead() {
    if (_inline) return;
    {
        const std::lock_guard lock(_mutex);
        _quit = true;
    }
    _changed.notify_all();
    // A std::thread destroyed unjoined ends the program. The join waits out a chunk still being
    // decoded.
    _decoder.join();
}

void AudioStreamAhead::Decode() {
    std::unique_lock lock(_mutex);
    bool lapEnded = false;  // the stream stands at the clip's end
    std::uint64_t lapFrames = 0;
    for (;;) {
        _changed.wait(lock, [this] {
            // Room for a whole chunk keeps unread frames from being overwritten; a capacity of at
            // least Chunk means an emptied ring always has it. `_rewind` wakes the decoder even
            // when finished.
            return _quit || _rewind || (!_finished && Free() >= Chunk && _endCount < MaxEnds);
        });
        if (_quit) return;
        const std::uint64_t generation = _generation;
        const bool rewind = _rewind || lapEnded;
        if (_rewind) lapFrames = 0;
        _rewind = false;
        lock.unlock();
        std::size_t got = 0;
        std::string error;
        try {
            if (rewind) _stream->Rewind();
            got = _stream->Read(_chunk);
        } catch (const WavError& e) {
            error = e.what();
        }
        lock.lock();
        if (generation != _generation) continue;  // restarted meanwhile: _rewind is set
        lapEnded = false;
        // With a capacity of 5000 and `_written` at 4096, a full chunk puts 904 frames at the
        // ring's end and 1144 at its start.
        const std::size_t at = static_cast<std::size_t>(_written % _capacity);
        const std::size_t first = std::min(got, _capacity - at);
        std::copy_n(_chunk.begin(), first * _width, _ring.begin() + std::ptrdiff_t(at * _width));
        std::copy_n(_chunk.begin() + std::ptrdiff_t(first * _width), (got - first) * _width,
                    _ring.begin());
        _written += got;
        lapFrames += got;
        if (!error.empty()) {
            _error = std::move(error);
            _finished = true;
        } else if (got < Chunk) {
            // A 4096-frame clip fills two chunks exactly, so a third read that gives 0 records its
            // end at 4096; `lapFrames` is not 0 then, and decoding goes on.
            _ends[(_firstEnd + _endCount++) % MaxEnds] = _written;
            // A clip that gives nothing from its start would have the decoder spin.
            if (lapFrames == 0) _finished = true;
            lapEnded = true;
            lapFrames = 0;
        }
        _changed.notify_all();
    }
}

void AudioStreamAhead::CopyOut(std::int16_t* to, std::size_t frames) {
    const std::size_t at = static_cast<std::size_t>(_read % _capacity);
    const std::size_t first = std::min(frames, _capacity - at);
    std::copy_n(_ring.begin() + std::ptrdiff_t(at * _width), first * _width, to);
    std::copy_n(_ring.begin(), (frames - first) * _width, to + first * _width);
    _read += frames;
    _readInLap += frames;
}

std::size_t AudioStreamAhead::Read(std::span<std::int16_t> out) {
    if (_inline) return _stream->Read(out);
    const std::size_t wanted = out.size() / _width;
    std::size_t done = 0;
    std::unique_lock lock(_mutex);
    while (done < wanted) {
        const bool atEnd = _endCount > 0;
        // Frames past the first end belong to the next lap and are held back until Rewind removes
        // that end.
        const std::uint64_t limit = atEnd ? _ends[_firstEnd] : _written;
        const auto ready = static_cast<std::size_t>(limit - _read);
        const std::size_t n = std::min(ready, wanted - done);
        if (n > 0) {
            CopyOut(out.data() + done * _width, n);
            done += n;
            _changed.notify_all();  // room for the decoder
            continue;
        }
        if (atEnd) break;  // the clip's end: it stays there until a rewind
        if (!_error.empty()) {
            if (done > 0) break;  // the rest of what was read first; the error next time
            throw WavError(_error);
        }
        _changed.wait(lock);
    }
    return done;
}

void AudioStreamAhead::Rewind() {
    if (_inline) return _stream->Rewind();
    std::unique_lock lock(_mutex);
    if (_endCount > 0 && _read == _ends[_firstEnd]) {
        // At the clip's end: the next lap is decoded already, unless the decoder stopped.
        _firstEnd = (_firstEnd + 1) % MaxEnds;
        --_endCount;
        _readInLap = 0;
        // A finished decoder adds nothing more, so without the restart the next Read would find
        // the ring empty and wait for good.
        if (_endCount == 0 && _read == _written && _finished) Restart();
        _changed.notify_all();
        return;
    }
    // Only a restart clears an error, so a failed stream is tried again even from its first frame.
    if (_readInLap == 0 && _error.empty()) return;  // at the first frame already
    Restart();
}

void AudioStreamAhead::Restart() {
    // A chunk being decoded now carries the older number and is dropped, so it cannot land at the
    // new position 0.
    ++_generation;
    _read = _written = 0;
    _firstEnd = _endCount = 0;
    _readInLap = 0;
    _error.clear();
    _finished = false;
    _rewind = true;
    _changed.notify_all();
}

}  // namespace Engine
