/*
 * Turns WAV bytes into 16-bit samples and back. On the way in, ReadWav loads the file and ParseWav
 * walks its chunks; ReadFormat validates the format chunk, and the sample loops rely on its checks
 * without repeating them. On the way out, WriteWav stores what EncodeWav lays out in memory. Both
 * directions share CheckSampleRate and report refusals as WavError.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"

namespace Engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// alignment of p matters. The caller makes sure that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Writes the lowest byte first: 36 goes out as 24 00 00 00 in hex.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Full scale maps to 32767 on both sides, so 1.0 gives 32767 and -1.0 gives -32767; -32768 is
// reached only by values beyond that, such as -1.5. NaN is caught first because clamping would let
// it through to lround.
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
    int blockAlign = 0;
};

// Reads the chunk's content at p, of which the caller has checked that size bytes exist. A Format
// that comes back has a supported encoding, channel count and sample size.
Format ReadFormat(const std::uint8_t* p, std::uint32_t size, const std::string& label) {
    if (size < 16) throw WavError(label + ": format chunk is too short");
    Format f;
    f.encoding = U16(p);
    f.channels = U16(p + 2);
    // Checked while still unsigned and wide, so a huge rate is refused before the conversion to
    // int could turn it negative.
    CheckSampleRate(U32(p + 4), label);
    f.sampleRate = int(U32(p + 4));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.encoding == FormatExtensible) {
        if (size < 40) throw WavError(label + ": extensible format chunk is too short");
        // The sub-format GUID starts with the plain format code.
        f.encoding = U16(p + 24);
    }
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
    // Stereo at 16 bits must say 2 * 16 / 8 = 4. With the checks above this leaves a block size of
    // 1 to 16 bytes, so ParseWav can divide by it and step through samples without gaps.
    if (f.blockAlign != f.channels * f.bits / 8)
        throw WavError(label + ": block size " + std::to_string(f.blockAlign) +
                       " does not match the sample size");
    return f;
}

// Needs f.bits / 8 readable bytes at p and a Format that passed ReadFormat; the default case below
// therefore means 32-bit integers. Wider integers lose their low bytes without rounding.
std::int16_t DecodeSample(const std::uint8_t* p, const Format& f) {
    if (f.encoding == FormatFloat) {
        if (f.bits == 32) {
            const std::uint32_t bits = U32(p);
            float v;
            std::memcpy(&v, &bits, 4);
            return FromFloat(v);
        }
        const std::uint64_t bits = std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, 8);
        return FromFloat(v);
    }
    switch (f.bits) {
        case 8:
            // Moves the midpoint to zero, then scales: 128 gives 0, 0 gives -32768 and 255 gives
            // 32512.
            return std::int16_t((int(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
        case 16:
            return std::int16_t(U16(p));
        case 24:
            return std::int16_t(U16(p + 1));  // the top 16 of 24 bits
        default:
            return std::int16_t(U16(p + 2));
    }
}

}  // namespace

void CheckSampleRate(long long rate, const std::string& label) {
    if (rate < Limits::MinSampleRate || rate > Limits::MaxSampleRate)
        throw WavError(label + ": sample rate of " + std::to_string(rate) +
                       " Hz, outside the limits of " + std::to_string(Limits::MinSampleRate) +
                       " to " + std::to_string(Limits::MaxSampleRate) + " Hz");
}

WavData ParseWav(std::span<const std::uint8_t> bytes, const std::string& label) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw WavError(label + ": not a RIFF/WAVE file");

    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t at = 12;
    // A chunk needs its 8-byte header in full; fewer bytes left over at the end are ignored. This
    // condition also keeps the subtraction for available from going below zero.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size > available) throw WavError(label + ": format chunk is cut short");
            format = ReadFormat(chunk + 8, size, label);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (size > available)
                throw WavError(label + ": data chunk is cut short (" + std::to_string(available) +
                               " of " + std::to_string(size) + " bytes)");
            data = chunk + 8;
            dataSize = size;
            // Data found ahead of the format is remembered and the walk goes on, since the samples
            // cannot be read until the format is known.
            if (haveFormat) break;
        }
        if (size > available) break;  // a trailing chunk we do not need
        // A chunk of 5 bytes advances by 14: header, content and one pad byte.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) throw WavError(label + ": no format chunk");
    if (!data) throw WavError(label + ": no data chunk");

    WavData out;
    out.sampleRate = format.sampleRate;
    out.channels = format.channels;
    // A partial frame at the end is dropped: 10 data bytes with blocks of 4 give 2 frames, and the
    // last 2 bytes are not read.
    const std::size_t frames = dataSize / std::size_t(format.blockAlign);
    if (frames == 0) throw WavError(label + ": no samples");
    const int bytesPerSample = format.bits / 8;
    out.samples.resize(frames * std::size_t(format.channels));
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

// File errors are rethrown as WavError, so a caller has one type to catch for both reading and
// parsing.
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
    // The size check above makes this narrowing exact and leaves room for the 36 added below.
    const std::uint32_t dataBytes = std::uint32_t(data.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto put = [&](const char* tag) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
    };
    put("RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
    // header, then the samples. Two stereo frames take 8 bytes, giving 44 here and a file of 52.
    PutU32(out, 36 + dataBytes);
    put("WAVE");
    put("fmt ");
    PutU32(out, 16);
    PutU16(out, FormatPcm);
    PutU16(out, std::uint16_t(data.channels));
    PutU32(out, std::uint32_t(data.sampleRate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    PutU32(out, std::uint32_t(data.sampleRate) * std::uint32_t(data.channels) * 2u);
    PutU16(out, std::uint16_t(data.channels * 2));
    PutU16(out, 16);
    put("data");
    PutU32(out, dataBytes);
    for (std::int16_t s : data.samples) PutU16(out, std::uint16_t(s));
    return out;
}

void WriteWav(const std::filesystem::path& file, const WavData& data) {
    // Encoded before the file is opened, because opening truncates it; data that is refused leaves
    // an existing file untouched.
    const std::vector<std::uint8_t> bytes = EncodeWav(data);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the last buffered bytes, so the check after it also sees a write that fails
    // only then.
    out.close();
    if (!out) throw WavError(file.string() + ": cannot be written");
}

}  // namespace Engine
