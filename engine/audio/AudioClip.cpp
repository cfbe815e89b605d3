/*
 * Holds one sound, either samples handed in or a file read on first use, and hands out streams
 * over it. The format and sample accessors go through Loaded, which reads the file once and
 * remembers a failure, so later callers get the same error. An Ogg file gives just its format
 * there and is decoded by each stream for itself; the streams of other clips share the clip's one
 * sample buffer. The first failure reason is kept under a mutex.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/audio/OggVorbis.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

std::atomic<std::uint64_t> g_nextClipId{1};

// A held clip's samples, read in order.
class SampleStream final : public AudioStream {
public:
    explicit SampleStream(const AudioClip& clip) : _clip(&clip) {}
    std::size_t Read(std::span<std::int16_t> out) override {
        const auto samples = _clip->Samples();
        const std::size_t channels = static_cast<std::size_t>(_clip->Channels());
        // Rounds the request down to whole frames, then caps it at what is left: room for 5 values
        // in stereo copies 4 and returns 2 frames. At the end it returns 0.
        const std::size_t n = std::min(out.size() / channels * channels, samples.size() - _at);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(_at), n, out.begin());
        _at += n;
        return n / channels;
    }
    void Rewind() override { _at = 0; }

private:
    const AudioClip* _clip;  // outlives the stream (see OpenStream)
    std::size_t _at = 0;
};

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : _name(std::move(name)), _kind(Kind::Memory), _id(g_nextClipId++) {
    if (sampleRate <= 0)
        throw std::invalid_argument("audio clip " + _name + ": sample rate must be positive");
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip " + _name + ": 1 or 2 channels, not " +
                                    std::to_string(channels));
    if (samples.size() < std::size_t(channels))
        throw std::invalid_argument("audio clip " + _name + ": no samples");
    // Drops a trailing partial frame: 5 stereo samples become 4, which makes 2 frames.
    samples.resize(samples.size() - samples.size() % std::size_t(channels));
    _data.sampleRate = sampleRate;
    _data.channels = channels;
    _data.frames = samples.size() / std::size_t(channels);
    _data.made = std::move(samples);
    // The view is taken after the move, from the vector the clip now owns.
    _data.samples = _data.made;
}

AudioClip::AudioClip(std::string name, Kind kind, std::filesystem::path file)
    : _name(std::move(name)), _kind(kind), _file(std::move(file)), _id(g_nextClipId++) {}

AudioClipRef AudioClip::FromFile(std::string name, std::filesystem::path file) {
    // Exactly ".ogg" selects the Ogg reader; a file with another extension is read as WAV.
    const Kind kind = file.extension() == ".ogg" ? Kind::Ogg : Kind::Wav;
    return AudioClipRef(new AudioClip(std::move(name), kind, std::move(file)));
}

const AudioClip::Data& AudioClip::Loaded() const {
    if (_kind == Kind::Memory) return _data;
    // WavError is caught inside the call so that the once flag counts as done and the file is not
    // tried again. Another exception type would escape and leave the next caller to retry.
    std::call_once(_once, [this] {
        try {
            if (_kind == Kind::Ogg) {
                const OggFormat f = ReadOggFormat(_file);
                _data.sampleRate = f.sampleRate;
                _data.channels = f.channels;
                _data.frames = f.frames;
            } else {
                LoadWav();
            }
        } catch (const WavError& e) {
            // Kept apart from _failure, which may already hold an earlier reason given to Fail and
            // then stays as it is.
            _loadFailure = e.what();
            const std::lock_guard lock(_failMutex);
            if (_failure.empty()) _failure = _loadFailure;
        }
    });
    // Written only within the call above, which every caller has passed: no lock needed.
    if (!_loadFailure.empty()) throw WavError(_loadFailure);
    return _data;
}

void AudioClip::LoadWav() const {
    const WavFileReader reader(_file);
    if (reader.IsRaw()) {
        // Straight from the file into pages of the clip's own: no heap, no copy of the file.
        AudioClipSamples read(reader.SampleCount());
        reader.ReadRaw(read.Span());
        _data.read = std::move(read);
        _data.samples = _data.read.Span();
        _data.sampleRate = reader.SampleRate();
        _data.channels = reader.Channels();
    } else {
        WavData wav = ReadWav(_file);  // other encodings are converted
        _data.made = std::move(wav.samples);
        _data.samples = _data.made;
        _data.sampleRate = wav.sampleRate;
        _data.channels = wav.channels;
    }
    _data.frames = _data.samples.size() / std::size_t(_data.channels);
}

std::string AudioClip::Failure() const {
    const std::lock_guard lock(_failMutex);
    return _failure;
}

// Keeps the first reason and logs once per clip, whichever thread comes first. The line is written
// after the lock is released and names the kept reason, which may differ from the one passed in.
void AudioClip::Fail(const std::string& reason) const {
    std::string report;
    {
        const std::lock_guard lock(_failMutex);
        if (_failure.empty()) _failure = reason;
        if (_reported) return;
        _reported = true;
        report = _failure;
    }
    Log::Error("sound clip '{}' cannot play: {}", _name, report);
}

int AudioClip::SampleRate() const {
    return Loaded().sampleRate;
}

int AudioClip::Channels() const {
    return Loaded().channels;
}

std::size_t AudioClip::Frames() const {
    return Loaded().frames;
}

std::span<const std::int16_t> AudioClip::Samples() const {
    return Loaded().samples;
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    Loaded();  // a file's format is checked once
    // Also refuses a clip that loaded well but was marked by Fail or by an earlier failed open.
    if (std::string failure = Failure(); !failure.empty()) throw WavError(failure);
    if (_kind != Kind::Ogg) return std::make_unique<SampleStream>(*this);
    try {
        return std::make_unique<OggStream>(_file);
    } catch (const WavError& e) {
        const std::lock_guard lock(_failMutex);
        if (_failure.empty()) _failure = e.what();
        throw;
    }
}

}  // namespace Engine
