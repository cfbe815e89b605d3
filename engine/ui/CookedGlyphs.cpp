#include "engine/ui/CookedGlyphs.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/ContentFile.h"

namespace Engine {
namespace {

// Layout, in the build machine's byte order (only native builds cook):
//   header  magic[8] version u32, faces u32, records u32, zero u32, index checksum u64
//   faces   font key u64, first record u32, record count u32
//   records pixel size i32, glyph i32, x0 i16, y0 i16, width u16, height u16,
//           pixels' offset in the file u64, pixels' checksum u64 (sorted by size, then glyph)
//   pixels
constexpr char Magic[8] = {'T', 'R', 'G', 'L', 'Y', 'P', 'H', 'S'};
// Bump when the rasteriser or its settings change what a glyph's picture is.
constexpr std::uint32_t Version = 1;
constexpr std::size_t HeaderBytes = 32, FaceBytes = 16, RecordBytes = 32;
constexpr std::uintmax_t FileLimit = 16u << 20;

// A checksum that reads eight bytes a step: the pictures of a start-up's glyphs are checked
// on the way to the first frame.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0) {
    constexpr std::uint64_t Prime = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = seed ^ (bytes.size() * Prime);
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * Prime;
        h ^= h >> 29;
    }
    std::uint64_t tail = 0;
    if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    h = (h ^ tail) * Prime;
    return h ^ (h >> 32);
}

template <class T>
T At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class T>
void Put(std::vector<std::uint8_t>& out, std::size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

}  // namespace

struct CookedGlyphFile::Record {
    std::int32_t pixelSize, glyph;
    std::int16_t x0, y0;
    std::uint16_t width, height;
    std::uint64_t offset, checksum;
};
static_assert(sizeof(CookedGlyphFile::Record) == RecordBytes);

CookedGlyphFile::CookedGlyphFile(std::filesystem::path file, std::unique_ptr<MappedFile> bytes)
    : _file(std::move(file)), _bytes(std::move(bytes)) {}

std::shared_ptr<const CookedGlyphFile> CookedGlyphFile::Open(const std::filesystem::path& file) {
    std::unique_ptr<MappedFile> bytes;
    try {
        if (!IsRegularFile(file)) return nullptr;
        bytes = std::make_unique<MappedFile>(file, FileLimit, "cooked glyph files");
    } catch (const ContentFileError& e) {
        Log::Error("cooked glyph file {}; glyphs are rasterised instead", e.what());
        return nullptr;
    }
    std::shared_ptr<CookedGlyphFile> cooked(new CookedGlyphFile(file, std::move(bytes)));
    if (!cooked->Valid()) {
        Log::Error(
            "cooked glyph file {} is damaged or of another version; glyphs are "
            "rasterised instead",
            Printable(file.string()));
        return nullptr;
    }
    return cooked;
}

bool CookedGlyphFile::Valid() {
    const std::span<const std::uint8_t> b = _bytes->Bytes();
    if (b.size() < HeaderBytes || std::memcmp(b.data(), Magic, sizeof Magic) != 0) return false;
    if (At<std::uint32_t>(b, 8) != Version) return false;
    const std::uint64_t faces = At<std::uint32_t>(b, 12), records = At<std::uint32_t>(b, 16);
    const std::uint64_t index = HeaderBytes + faces * FaceBytes + records * RecordBytes;
    if (index > b.size()) return false;
    if (Checksum(b.subspan(HeaderBytes, index - HeaderBytes), Checksum(b.subspan(8, 16))) !=
        At<std::uint64_t>(b, 24))
        return false;
    // The checksum guards against damage, these against a writer's mistake: nothing the
    // lookups follow may lead outside the file or out of order.
    for (std::uint64_t f = 0; f < faces; ++f) {
        const std::size_t at = HeaderBytes + f * FaceBytes;
        const std::uint64_t first = At<std::uint32_t>(b, at + 8),
                            count = At<std::uint32_t>(b, at + 12);
        if (first > records || count > records - first) return false;
        for (std::uint64_t r = first; r < first + count; ++r) {
            const auto rec = At<Record>(b, HeaderBytes + faces * FaceBytes + r * RecordBytes);
            const std::uint64_t area = std::uint64_t(rec.width) * rec.height;
            if (rec.offset < index || rec.offset > b.size() || area > b.size() - rec.offset)
                return false;
            if (r > first) {
                const auto prev =
                    At<Record>(b, HeaderBytes + faces * FaceBytes + (r - 1) * RecordBytes);
                if (std::pair(prev.pixelSize, prev.glyph) >= std::pair(rec.pixelSize, rec.glyph))
                    return false;
            }
        }
    }
    _faceCount = static_cast<std::uint32_t>(faces);
    _recordCount = static_cast<std::uint32_t>(records);
    return true;
}

std::uint64_t CookedGlyphFile::FontKey(std::span<const std::uint8_t> font) {
    // The table directory holds every table's checksum, offset and length.
    std::size_t directory =
        font.size() < 12 ? font.size() : 12 + 16 * std::size_t(font[4] << 8 | font[5]);
    directory = std::min(directory, font.size());
    return Checksum(font.first(directory), font.size());
}

std::optional<CookedGlyph> CookedGlyphFile::Find(std::uint64_t fontKey, int pixelSize,
                                                 int glyph) const {
    const std::span<const std::uint8_t> b = _bytes->Bytes();
    const std::size_t records = HeaderBytes + std::size_t(_faceCount) * FaceBytes;
    for (std::uint32_t f = 0; f < _faceCount; ++f) {
        const std::size_t at = HeaderBytes + f * FaceBytes;
        if (At<std::uint64_t>(b, at) != fontKey) continue;
        std::uint32_t low = At<std::uint32_t>(b, at + 8);
        std::uint32_t high = low + At<std::uint32_t>(b, at + 12);
        const auto key = std::pair(pixelSize, glyph);
        while (low < high) {
            const std::uint32_t mid = low + (high - low) / 2;
            const auto rec = At<Record>(b, records + std::size_t(mid) * RecordBytes);
            const auto found = std::pair(rec.pixelSize, rec.glyph);
            if (found < key) {
                low = mid + 1;
            } else if (key < found) {
                high = mid;
            } else {
                const auto pixels = b.subspan(rec.offset, std::size_t(rec.width) * rec.height);
                if (Checksum(pixels) != rec.checksum) {
                    if (!_reported)
                        Log::Error(
                            "cooked glyph file {}: the picture of glyph {} at {} pixels "
                            "is damaged; damaged glyphs are rasterised instead",
                            Printable(_file.string()), glyph, pixelSize);
                    _reported = true;
                    return std::nullopt;
                }
                return CookedGlyph{rec.x0, rec.y0, rec.width, rec.height, pixels};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void CookedGlyphFile::Write(const std::filesystem::path& file, std::span<const Face> faces) {
    std::size_t records = 0, pixels = 0;
    for (const Face& face : faces)
        for (const Entry& e : face.glyphs) {
            ++records;
            pixels += e.picture.pixels.size();
        }
    const std::size_t index = HeaderBytes + faces.size() * FaceBytes + records * RecordBytes;
    std::vector<std::uint8_t> out(index + pixels, 0);
    std::memcpy(out.data(), Magic, sizeof Magic);
    Put<std::uint32_t>(out, 8, Version);
    Put<std::uint32_t>(out, 12, static_cast<std::uint32_t>(faces.size()));
    Put<std::uint32_t>(out, 16, static_cast<std::uint32_t>(records));
    std::size_t record = 0, data = index;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        std::vector<Entry> glyphs = faces[f].glyphs;
        std::sort(glyphs.begin(), glyphs.end(), [](const Entry& a, const Entry& b) {
            return std::pair(a.pixelSize, a.glyph) < std::pair(b.pixelSize, b.glyph);
        });
        const std::size_t at = HeaderBytes + f * FaceBytes;
        Put<std::uint64_t>(out, at, faces[f].key);
        Put<std::uint32_t>(out, at + 8, static_cast<std::uint32_t>(record));
        Put<std::uint32_t>(out, at + 12, static_cast<std::uint32_t>(glyphs.size()));
        for (const Entry& e : glyphs) {
            const CookedGlyph& p = e.picture;
            const Record rec{e.pixelSize,
                             e.glyph,
                             static_cast<std::int16_t>(p.x0),
                             static_cast<std::int16_t>(p.y0),
                             static_cast<std::uint16_t>(p.width),
                             static_cast<std::uint16_t>(p.height),
                             data,
                             Checksum(p.pixels)};
            Put(out, HeaderBytes + faces.size() * FaceBytes + record * RecordBytes, rec);
            std::copy(p.pixels.begin(), p.pixels.end(), out.begin() + std::ptrdiff_t(data));
            data += p.pixels.size();
            ++record;
        }
    }
    const std::span<const std::uint8_t> all(out);
    Put<std::uint64_t>(
        out, 24,
        Checksum(all.subspan(HeaderBytes, index - HeaderBytes), Checksum(all.subspan(8, 16))));

    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        if (!stream.flush())
            throw std::runtime_error("cooked glyph file " + temporary.string() +
                                     " cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cooked glyph file " + file.string() + " cannot be written");
    }
}

}  // namespace Engine
