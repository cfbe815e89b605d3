// Ogg Vorbis files, decoded whole into 16-bit samples (stb_vorbis). Compressed sounds keep a
// download small: the browser build packs its clips this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/WavFile.h"

namespace Engine {

// Mono or stereo Vorbis. Throws WavError naming the file and the reason.
WavData ReadOgg(const std::filesystem::path& file);
// The same from bytes already in memory; `label` names the source in error messages.
WavData ParseOgg(std::span<const std::uint8_t> bytes, const std::string& label);

}  // namespace Engine
