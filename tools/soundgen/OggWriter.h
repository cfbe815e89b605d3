// Ogg Vorbis files from 16-bit samples, for the long music that the game streams instead of
// holding whole. Fixed stream serial and settings: the same samples give the same bytes on
// one machine (the encoder's floating point may round differently elsewhere).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace SoundGen {

// Interleaved samples of `channels` channels. Throws std::runtime_error when the encoder
// refuses the settings or the file cannot be written.
void WriteOgg(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
              int channels, int sampleRate, float quality);

}  // namespace SoundGen
