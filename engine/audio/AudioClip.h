// Audio clips: named, immutable sample data shared by reference. Clips belong to the content
// (see AudioClipLibrary); sources and backends hold AudioClipRefs, so a clip lives while
// anything still plays or names it. Scene fields of type AudioClipRef need AudioClipField.h.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Interleaved 16-bit samples; throws std::invalid_argument for a rate <= 0, a channel
    // count other than 1 or 2, or no whole frame of samples.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t Frames() const { return _samples.size() / std::size_t(_channels); }
    // Length in seconds at pitch 1.
    double Length() const { return double(Frames()) / _sampleRate; }
    std::span<const std::int16_t> Samples() const { return _samples; }

    // Unique for the process's lifetime, so backends can key their copies of the data on it
    // (addresses are reused after a clip is freed).
    std::uint64_t Id() const { return _id; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
    std::uint64_t _id;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace Engine
