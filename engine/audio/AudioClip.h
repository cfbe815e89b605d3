// Audio clips: named, immutable sample data shared by reference. Clips belong to the content
// (see AudioClipLibrary); sources and backends hold AudioClipRefs, so a clip lives while
// anything still plays or names it. Scene fields of type AudioClipRef need AudioClipField.h.
//
// A clip made from a file reads it when first needed: a WAV file's samples at the first use
// of any of the clip's figures (then held; 16-bit PCM is read as stored, into pages of the
// clip's own rather than the heap, as a first play mid-race allocates nothing), an Ogg
// Vorbis file's headers only, since such a clip is streamed (OpenStream) and never held
// whole. A broken file is reported then, by the call that meets it (WavError naming the
// file), and again at each later use, without the file being read again: a clip that failed
// keeps its failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClipSamples.h"
#include "engine/audio/AudioStream.h"

namespace Engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Interleaved 16-bit samples; throws std::invalid_argument for a rate <= 0, a channel
    // count other than 1 or 2, or no whole frame of samples.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // A clip of a WAV (.wav) or Ogg Vorbis (.ogg) file, read when first needed.
    static AudioClipRef FromFile(std::string name, std::filesystem::path file);

    const std::string& Name() const { return _name; }
    int SampleRate() const;
    int Channels() const;
    std::size_t Frames() const;
    // Length in seconds at pitch 1.
    double Length() const { return double(Frames()) / SampleRate(); }

    // --- samples --------------------------------------------------------------------------
    // Played from a stream rather than held (Ogg Vorbis files).
    bool IsStreamed() const { return _kind == Kind::Ogg; }
    // Every sample of a held clip; a streamed clip holds none (empty).
    std::span<const std::int16_t> Samples() const;
    // The clip from its first frame, whether streamed or held; the caller keeps the clip
    // (its reference) for as long as it reads the stream. Throws WavError as any first use,
    // and the clip's failure once it has one (the file is not opened again).
    std::unique_ptr<AudioStream> OpenStream() const;
    // Reads now what the first use would; throws as that use would.
    void Load() const { Loaded(); }

    // --- failure --------------------------------------------------------------------------
    // Why the clip cannot play ("FILE: REASON"): its file failed to read, or its stream to
    // open or decode. Empty while nothing failed. Once set, OpenStream throws it at once.
    std::string Failure() const;
    // Records a failure met in playing the clip (the first one stays) and logs it, once per
    // clip however often it is met: a sound that cannot play is told once and changes nothing
    // else.
    void Fail(const std::string& reason) const;

    // The file the clip comes from; empty for a clip made in memory.
    const std::filesystem::path& File() const { return _file; }
    // Unique for the process's lifetime, so backends can key their copies of the data on it
    // (addresses are reused after a clip is freed).
    std::uint64_t Id() const { return _id; }

private:
    enum class Kind { Memory, Wav, Ogg };
    struct Data {
        int sampleRate = 0;
        int channels = 0;
        std::size_t frames = 0;
        std::span<const std::int16_t> samples;  // held clips: in one of the two below
        std::vector<std::int16_t> made;         // made in memory, or a file's decoded samples
        AudioClipSamples read;                  // a file's samples as they are stored
    };
    AudioClip(std::string name, Kind kind, std::filesystem::path file);
    const Data& Loaded() const;
    void LoadWav() const;  // within _once

    std::string _name;
    Kind _kind;
    std::filesystem::path _file;
    mutable std::once_flag _once;  // files: read once, whichever thread asks first
    mutable Data _data;
    mutable std::mutex _failMutex;
    mutable std::string _loadFailure;  // the read failed: no data (set within _once)
    mutable std::string _failure;      // anything failed: no stream (under _failMutex)
    mutable bool _reported = false;
    std::uint64_t _id;
};

}  // namespace Engine
