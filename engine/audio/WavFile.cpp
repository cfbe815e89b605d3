/*
 * Turns RIFF/WAVE bytes into interleaved 16-bit samples and writes such samples back as 16-bit
 * PCM. ParseWav works on bytes in memory and WavFileReader on an open file; both hand ScanChunks a
 * small read callback, so one walk over the chunks finds and checks the header for either.
 * ScanChunks returns a Layout with a format that ReadFormat has accepted, and the sample loops
 * rely on those checks instead of repeating them. Errors of the content file layer are rethrown as
 * WavError, so callers handle bad data and unreadable files alike. Writing builds the whole file
 * image in EncodeWav before WriteWav touches the disk.
 */
#include "engine/audio/WavFile.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"

namespace Engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
// A wrapper, not an encoding: ReadFormat replaces it with the sub-format's code, so a Format it
// returns holds one of the two codes above.
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Little-endian on any machine and at any alignment: 44 AC 00 00 (hex) gives 44100. The casts come
// before the shifts because a top byte of 128 or more would not fit a signed int.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Low byte first, whatever the machine's byte order, to match U32.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Full scale 1.0 becomes 32767 and -1.0 becomes -32767; -32768 is reached just by input slightly
// beyond -1. 0.5 gives 16383.5, which rounds away from zero to 16384.
std::int16_t FromFloat(double v) {
    if (!(v == v)) return 0;  // NaN
    // Clamped before rounding: lround of an infinity has no defined result.
    return std::int16_t(std::lround(std::clamp(v * 32767.0, -32768.0, 32767.0)));
}

struct Format {
    std::uint16_t encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    // Bytes per frame, that is one sample for each channel. ReadFormat makes sure it equals
    // channels * bits / 8, so it is not zero when ScanChunks divides by it.
    int blockAlign = 0;
};

// `size` is the length the chunk declares, which may be more than the bytes at `p`; the caller
// must provide 40 readable bytes for an extensible header, 16 otherwise.
Format ReadFormat(const std::uint8_t* p, std::uint32_t size, const std::string& label) {
    if (size < 16) throw WavError(label + ": format chunk is too short");
    Format f;
    f.encoding = U16(p);
    f.channels = U16(p + 2);
    // Checked as an unsigned value before the cast to int, so that 0xFFFFFFFF is refused as
    // 4294967295 Hz rather than turning negative.
    CheckSampleRate(U32(p + 4), label);
    f.sampleRate = int(U32(p + 4));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.encoding == FormatExtensible) {
        if (size < 40) throw WavError(label + ": extensible format chunk is too short");
        // The sub-format GUID starts with the plain format code.
        f.encoding = U16(p + 24);
    }
    // Tested after the sub-format has been put in, so an extensible header must also lead to PCM
    // or float, and the message names the inner code.
    if (f.encoding != FormatPcm && f.encoding != FormatFloat)
        throw WavError(label + ": unsupported encoding " + std::to_string(f.encoding) +
                       " (only PCM and IEEE float are read)");
    if (f.channels != 1 && f.channels != 2)
        throw WavError(label + ": " + std::to_string(f.channels) +
                       " channels (only mono and stereo are supported)");
    const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    const bool floatBits = f.bits == 32 || f.bits == 64;
    if ((f.encoding == FormatPcm && !pcmBits) || (f.encoding == FormatFloat && !floatBits))
        throw WavError(label + ": unsupported sample size of " + std::to_string(f.bits) + " bits");
    // The decoding loops step by bits / 8 and assume no padding. 24-bit stereo must say 2 * 24 / 8
    // = 6; 24-bit samples kept in 4-byte cells are refused here.
    if (f.blockAlign != f.channels * f.bits / 8)
        throw WavError(label + ": block size " + std::to_string(f.blockAlign) +
                       " does not match the sample size");
    return f;
}

// Reads bits / 8 bytes at `p`. Wider integers lose their low bytes without rounding; floats go
// through FromFloat.
std::int16_t DecodeSample(const std::uint8_t* p, const Format& f) {
    if (f.encoding == FormatFloat) {
        if (f.bits == 32) {
            const std::uint32_t bits = U32(p);
            float v;
            // Copied bit for bit: reading the integer through a float pointer would break the
            // aliasing rules.
            std::memcpy(&v, &bits, 4);
            return FromFloat(v);
        }
        const std::uint64_t bits = std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, 8);
        return FromFloat(v);
    }
    switch (f.bits) {
        // Silence is 128: byte 0 gives -32768, 128 gives 0 and 255 gives 32512.
        case 8:
            return std::int16_t((int(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
        case 16:
            return std::int16_t(U16(p));
        case 24:
            return std::int16_t(U16(p + 1));  // the top 16 of 24 bits
        // 32 bits, the one size ReadFormat leaves for this case: the top half is in bytes 2 and 3.
        default:
            return std::int16_t(U16(p + 2));
    }
}

// Where a file's samples are, from its header chunks; `read(at, n, out)` copies n bytes at
// offset `at` of the file's `size` (all within it).
struct Layout {
    Format format;
    std::size_t dataAt = 0;
    std::size_t frames = 0;
};

// Walks the chunks from offset 12 until it has both format and data, which may come in either
// order. Sizes are checked against the bytes that remain before anything is read, so the callback
// needs no range check of its own.
template <class Read>
Layout ScanChunks(std::size_t size, const Read& read, const std::string& label) {
    std::uint8_t head[12];
    if (size >= 12) read(0, 12, head);
    if (size < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        throw WavError(label + ": not a RIFF/WAVE file");

    Layout layout;
    bool haveFormat = false;
    bool haveData = false;
    std::uint32_t dataSize = 0;
    std::size_t at = 12;
    // A chunk header needs 8 bytes; fewer left at the end are ignored. The test also keeps the
    // subtraction for `available` from wrapping.
    while (at + 8 <= size) {
        std::uint8_t chunk[8];
        read(at, 8, chunk);
        const std::uint32_t chunkSize = U32(chunk + 4);
        const std::size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize > available) throw WavError(label + ": format chunk is cut short");
            std::uint8_t fields[40] = {};  // all ReadFormat looks at
            read(at + 8, std::min<std::size_t>(chunkSize, sizeof fields), fields);
            // Gets the declared size, not the number of bytes copied, so that its length checks
            // judge the file; a short chunk leaves zeros in the rest of `fields`.
            layout.format = ReadFormat(fields, chunkSize, label);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (chunkSize > available)
                throw WavError(label + ": data chunk is cut short (" + std::to_string(available) +
                               " of " + std::to_string(chunkSize) + " bytes)");
            layout.dataAt = at + 8;
            dataSize = chunkSize;
            haveData = true;
            // With the data found first, the walk goes on to look for the format.
            if (haveFormat) break;
        }
        if (chunkSize > available) break;       // a trailing chunk we do not need
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14. An odd last chunk without its padding byte
        // puts `at` just past the end, which ends the loop.
        at += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) throw WavError(label + ": no format chunk");
    if (!haveData) throw WavError(label + ": no data chunk");
    // Whole frames only: 10 data bytes of 16-bit stereo make 2 frames, and the last 2 bytes are
    // dropped.
    layout.frames = dataSize / std::size_t(layout.format.blockAlign);
    if (layout.frames == 0) throw WavError(label + ": no samples");
    return layout;
}

FileDescriptor OpenSound(const std::filesystem::path& file, std::uintmax_t& size) {
    try {
        return OpenContentFile(file, Limits::SoundFileBytes, "sound files", size);
    } catch (const ContentFileError& e) {
        throw WavError(e.what());  // "FILE: not found", "FILE: cannot be opened (...)", ...
    }
}

}  // namespace

// Takes a long long so that both an int and a header's unsigned 32-bit value arrive unchanged.
void CheckSampleRate(long long rate, const std::string& label) {
    if (rate < Limits::MinSampleRate || rate > Limits::MaxSampleRate)
        throw WavError(label + ": sample rate of " + std::to_string(rate) +
                       " Hz, outside the limits of " + std::to_string(Limits::MinSampleRate) +
                       " to " + std::to_string(Limits::MaxSampleRate) + " Hz");
}

WavData ParseWav(std::span<const std::uint8_t> bytes, const std::string& label) {
    const auto read = [&](std::size_t at, std::size_t n, std::uint8_t* out) {
        std::memcpy(out, bytes.data() + at, n);
    };
    const Layout layout = ScanChunks(bytes.size(), read, label);
    const Format& format = layout.format;
    const std::uint8_t* data = bytes.data() + layout.dataAt;

    WavData out;
    out.sampleRate = format.sampleRate;
    out.channels = format.channels;
    // Channels lie side by side within a frame, so sample i, counted over both channels, starts at
    // i * bytesPerSample.
    const int bytesPerSample = format.bits / 8;
    out.samples.resize(layout.frames * std::size_t(format.channels));
    if (format.encoding == FormatPcm && format.bits == 16) {
        // The common case, kept to a loop the compiler can vectorise.
        for (std::size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = std::int16_t(U16(data + 2 * i));
    } else {
        for (std::size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = DecodeSample(data + i * std::size_t(bytesPerSample), format);
    }
    return out;
}

// `_size` must stay declared before `_fd`: members are initialised in that order, so OpenSound
// fills `_size` after its default of 0 is set, not before.
WavFileReader::WavFileReader(const std::filesystem::path& file)
    : _file(&file), _fd(OpenSound(file, _size)) {
    const auto read = [&](std::size_t at, std::size_t n, std::uint8_t* out) { ReadAt(at, n, out); };
    // native() is the label ReadWav's file.string() makes, without building a string.
    const Layout layout = ScanChunks(static_cast<std::size_t>(_size), read, file.native());
    _sampleRate = layout.format.sampleRate;
    _channels = layout.format.channels;
    _samples = layout.frames * std::size_t(layout.format.channels);
    _dataAt = layout.dataAt;
    // True when the bytes on disk equal the samples in memory, which lets ReadRaw read straight
    // into the caller's buffer.
    _raw = std::endian::native == std::endian::little && layout.format.encoding == FormatPcm &&
           layout.format.bits == 16;
}

// Asking for a file that needs conversion, or with a buffer of another length, is a mistake of the
// caller, hence logic_error and not WavError.
void WavFileReader::ReadRaw(std::span<std::int16_t> out) const {
    if (!_raw || out.size() != _samples)
        throw std::logic_error("WavFileReader::ReadRaw: not raw samples, or not all of them");
    ReadAt(_dataAt, out.size_bytes(), reinterpret_cast<std::uint8_t*>(out.data()));
}

// pread may return fewer bytes than asked, so this loops until all n are there. It leaves the
// descriptor's own position alone, so calls do not depend on their order.
void WavFileReader::ReadAt(std::size_t at, std::size_t n, std::uint8_t* out) const {
    for (std::size_t done = 0; done < n;) {
        const ssize_t got = ::pread(_fd.Get(), out + done, n - done, off_t(at + done));
        // A signal interrupted the call before it read anything; try again.
        if (got < 0 && errno == EINTR) continue;
        // The file changed since it was opened: it is read, never mapped, so that is an error
        // here and cannot fault a later read of the samples.
        if (got < 0)
            throw WavError(_file->native() + ": cannot be read (" + std::strerror(errno) + ")");
        // Zero means the end of the file; without this the loop would never finish.
        if (got == 0) throw WavError(_file->native() + ": cut short while being read");
        done += static_cast<std::size_t>(got);
    }
}

WavData ReadWav(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = ReadContentFile(file, Limits::SoundFileBytes, "sound files");
    } catch (const ContentFileError& e) {
        throw WavError(e.what());  // "FILE: not found", "FILE: cannot be opened (...)", ...
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return ParseWav({data, bytes.size()}, file.string());
}

std::vector<std::uint8_t> EncodeWav(const WavData& data) {
    if (data.channels != 1 && data.channels != 2)
        throw WavError("a WAV file needs 1 or 2 channels, not " + std::to_string(data.channels));
    CheckSampleRate(data.sampleRate, "a WAV file");
    // The sizes in the header are 32-bit.
    if (data.samples.size() > (0xFFFFFFFFu - 36) / 2)
        throw WavError("a WAV file holds at most 2 GiB of samples, not " +
                       std::to_string(data.samples.size()) + " samples");
    // Cannot wrap after the check above, nor can the RIFF size of 36 + dataBytes. The 36 is "WAVE"
    // (4), the format chunk (24) and the data chunk's header (8).
    const std::uint32_t dataBytes = std::uint32_t(data.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto put = [&](const char* tag) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
    };
    put("RIFF");
    PutU32(out, 36 + dataBytes);
    put("WAVE");
    put("fmt ");
    PutU32(out, 16);
    PutU16(out, FormatPcm);
    PutU16(out, std::uint16_t(data.channels));
    PutU32(out, std::uint32_t(data.sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    PutU32(out, std::uint32_t(data.sampleRate) * std::uint32_t(data.channels) * 2u);
    PutU16(out, std::uint16_t(data.channels * 2));
    PutU16(out, 16);
    put("data");
    PutU32(out, dataBytes);
    for (std::int16_t s : data.samples) PutU16(out, std::uint16_t(s));
    return out;
}

void WriteWav(const std::filesystem::path& file, const WavData& data) {
    // Encoded before the file is opened, so data that EncodeWav refuses does not truncate an
    // existing file.
    const std::vector<std::uint8_t> bytes = EncodeWav(data);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the test, since closing flushes the last buffered bytes and a failure there
    // shows only afterwards.
    out.close();
    if (!out) throw WavError(file.string() + ": cannot be written");
}

}  // namespace Engine
