#include "engine/audio/OggVorbis.h"

#include "engine/audio/OggDecoder.h"
#include "engine/audio/OggPages.h"
#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/MappedFile.h"

namespace Engine {

OggFormat ReadOggFormat(const std::filesystem::path& file) {
    return OggStream(file).Format();
}

OggStream::OggStream(const std::filesystem::path& file) : _label(file.string()) {
    try {
        _file = std::make_unique<MappedFile>(file, Limits::SoundFileBytes, "sound files");
    } catch (const ContentFileError& e) {
        throw WavError(e.what());  // "FILE: not found", "FILE: is a folder, not a file", ...
    }
    Open(_file->Bytes());
}

OggStream::OggStream(std::span<const std::uint8_t> bytes, std::string label)
    : _label(std::move(label)) {
    Open(bytes);
}

OggStream::~OggStream() = default;

void OggStream::Open(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) throw WavError(_label + ": empty file");
    const OggLayout layout = CheckOggLayout(bytes, _label);
    _decoder = OpenOggDecoder(bytes, _label);
    _format = _decoder->Format();
    _format.frames = static_cast<std::size_t>(layout.frames);
    // The decoder reads the same headers; anything else would be a decoder of another mind.
    if (_format.channels != layout.channels || _format.sampleRate != layout.sampleRate)
        throw WavError(_label + ": broken Vorbis headers");
    if (_format.frames == 0) throw WavError(_label + ": holds no sound");
    // A packet of a byte gives at most half the longest block (4,096 frames): a length past
    // that is a forged end, which would keep a voice playing for ever.
    if (_format.frames / 4096 > bytes.size())
        throw WavError(_label + ": a length of " + std::to_string(_format.frames) +
                       " frames, more than its " + std::to_string(bytes.size()) +
                       " bytes can hold");
}

std::size_t OggStream::Read(std::span<std::int16_t> out) {
    return _decoder->Read(out);
}

void OggStream::Rewind() {
    _decoder->Rewind();
}

}  // namespace Engine
