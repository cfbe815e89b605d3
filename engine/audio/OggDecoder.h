// The decoder behind OggStream, over bytes that OggStream has checked (CheckOggLayout) and
// keeps: libvorbisfile on the desktop and phones (OggVorbisFile.cpp), stb_vorbis in the
// browser (OggStbVorbis.cpp). Internal to the audio module.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/OggVorbis.h"

namespace Engine {

class OggDecoder {
public:
    virtual ~OggDecoder() = default;
    // The rate and the channels (the length comes from the pages: OggLayout::frames).
    virtual OggFormat Format() const = 0;
    // Whole frames into `out`, up to its size; 0 at the end. Passes over holes; throws
    // WavError "LABEL: REASON" where the data cannot be decoded on.
    virtual std::size_t Read(std::span<std::int16_t> out) = 0;
    // Throws WavError when the start cannot be reached again.
    virtual void Rewind() = 0;
};

// Throws WavError "LABEL: REASON" when the decoder refuses the stream.
std::unique_ptr<OggDecoder> OpenOggDecoder(std::span<const std::uint8_t> bytes,
                                           const std::string& label);

}  // namespace Engine
