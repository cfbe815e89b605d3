#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace Engine {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _channels(channels),
      _samples(std::move(samples)),
      _id(g_nextClipId++) {
    if (_sampleRate <= 0)
        throw std::invalid_argument("audio clip " + _name + ": sample rate must be positive");
    if (_channels != 1 && _channels != 2)
        throw std::invalid_argument("audio clip " + _name + ": 1 or 2 channels, not " +
                                    std::to_string(_channels));
    if (_samples.size() < std::size_t(_channels))
        throw std::invalid_argument("audio clip " + _name + ": no samples");
    _samples.resize(_samples.size() - _samples.size() % std::size_t(_channels));
}

}  // namespace Engine
