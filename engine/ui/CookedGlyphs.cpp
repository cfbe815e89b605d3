/*
 * Packs glyph bitmaps into one Alpha8 page per face, saves all pages behind a common index, and
 * loads a single face's page and glyphs back. Writing runs in the order pack, copy texels,
 * checksum each page, place the pages in the file, checksum the index, and the result is renamed
 * into place at the end. Reading goes from the outside in: header, face table, glyph records,
 * index checksum, then the wanted face's bounds and texels, and its glyphs enter the table that
 * Find searches. Both directions share the record structs and Checksum, so changing either also
 * changes the file format and needs a new Version.
 */
#include "engine/ui/CookedGlyphs.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/ContentFile.h"

namespace Engine {
namespace {

// Layout, in the build machine's byte order (only native builds cook):
//   header  magic[8], version u32, faces u32, zero u64, checksum of the faces and records u64
//   faces   font key u64, first record u32, records u32, page width u32, height u32,
//           pixels' offset in the file u64, their checksum u64
//   records pixel size i32, glyph i32, x u16, y u16, width u16, height u16, x0 i16, y1 i16,
//           zero u32 (sorted by size, then glyph)
//   pixels  each face's page, top row first
constexpr char Magic[8] = {'T', 'R', 'G', 'L', 'Y', 'P', 'H', 'S'};
// Bump when the rasteriser or its settings change what a glyph's picture is.
constexpr std::uint32_t Version = 2;
// 8 bytes of magic, 4 of version, 4 of face count, 8 of zero and 8 of checksum, which therefore
// starts at byte 24.
constexpr std::size_t HeaderBytes = 32;
constexpr int Padding = 1;  // as the atlases': empty texels around each glyph
// A page's width is the one of these that packs its glyphs in the fewest texels.
constexpr int LeastPageWidth = 128, MostPageWidth = 1024, PageWidthStep = 32;
// Read refuses pages above 4096 in either direction, so raising this means raising the limit there
// too.
constexpr int MostPageHeight = 4096;

// Copied to and from the file as raw memory, so the order and widths of the fields are the format.
// first and count select a run in the one record array that the faces share.
struct FaceRecord {
    std::uint64_t key;
    std::uint32_t first, count, width, height;
    std::uint64_t pixels, checksum;
};
// y1 has the opposite sign of AtlasGlyph's offset.y: Write negates it on the way out and Read on
// the way in.
struct GlyphRecord {
    std::int32_t pixelSize, glyph;
    std::uint16_t x, y, width, height;
    std::int16_t x0, y1;
    std::uint32_t zero;
};
// Padding inside either struct would shift the file's offsets and put bytes of no set value under
// the checksum.
static_assert(sizeof(FaceRecord) == 40 && sizeof(GlyphRecord) == 24);

// A checksum that reads 32 bytes a step in four lanes: a page is checked on the way to the
// first frame.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0) {
    // Odd, so multiplying by it modulo 2^64 maps different values to different values.
    constexpr std::uint64_t Prime = 0x9E3779B97F4A7C15ull;
    // A multiplication carries differences only towards the high bits; the shift brings them back
    // down to the low ones.
    const auto mix = [](std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * Prime;
        return h ^ (h >> 29);
    };
    // The length is part of the start value, so a short tail padded with zeros differs from a
    // longer input that really ends in zeros. The lanes start differently, so swapping words
    // between them shows.
    std::uint64_t lane[4] = {seed ^ (bytes.size() * Prime), seed + 1, seed + 2, seed + 3};
    std::size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            // Copied, since the span need not be aligned for 64-bit reads.
            std::memcpy(&word, bytes.data() + i + 8 * k, 8);
            lane[k] = mix(lane[k], word);
        }
    std::uint64_t h = lane[0];
    for (int k = 1; k < 4; ++k) h = mix(h, lane[k]);
    // The up to 31 bytes left over, in words of 8, the last one filled with zeros: 45 bytes make
    // one step of 32, one word of 8 and one of 5.
    for (; i < bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, std::min<std::size_t>(8, bytes.size() - i));
        h = mix(h, word);
    }
    return h ^ (h >> 32);
}

// A view into the vector, good only until it is resized or destroyed. T must have no padding.
template <class T>
std::span<const std::uint8_t> BytesOf(const std::vector<T>& v) {
    return {reinterpret_cast<const std::uint8_t*>(v.data()), v.size() * sizeof(T)};
}

// Reads exactly `length` bytes at `offset`; false at the file's end or on an error.
bool ReadAt(int fd, std::uint64_t offset, void* into, std::size_t length) {
    // pread may deliver less than asked for, so this goes on until the whole length is there. A
    // length of zero succeeds without a read, as for a file with no faces.
    auto* out = static_cast<std::uint8_t*>(into);
    while (length > 0) {
        const ssize_t got = ::pread(fd, out, length, static_cast<off_t>(offset));
        if (got <= 0) return false;
        out += got;
        offset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

// Files already reported damaged: reported once, however many faces look.
bool FirstReport(const std::filesystem::path& file) {
    static std::set<std::string> reported;
    return reported.insert(file.string()).second;
}

}  // namespace

CookedGlyphs::CookedGlyphs(std::unique_ptr<Texture> page, std::size_t glyphs)
    : _page(std::move(page)), _glyphs(glyphs) {}

// Size in the upper 32 bits, glyph in the lower, so keys sort by size and then glyph, like the
// records. The casts to 32 bits keep a negative glyph's sign from spilling into the size.
// Fonts::WriteCookedGlyphs takes keys apart by the same split.
std::uint64_t CookedGlyphs::Key(int pixelSize, int glyph) {
    return std::uint64_t(std::uint32_t(pixelSize)) << 32 | std::uint32_t(glyph);
}

std::uint64_t CookedGlyphs::FontKey(std::span<const std::uint8_t> font) {
    // The table directory holds every table's checksum, offset and length.
    std::size_t directory =
        font.size() < 12 ? font.size() : 12 + 16 * std::size_t(font[4] << 8 | font[5]);
    // The table count comes from the font itself and may promise more than there is: 17 tables ask
    // for 12 + 16 * 17 = 284 bytes, which a shorter font does not have.
    directory = std::min(directory, font.size());
    return Checksum(font.first(directory), font.size());
}

std::unique_ptr<CookedGlyphs> CookedGlyphs::Read(const std::filesystem::path& file,
                                                 std::uint64_t fontKey) {
    // Read rather than mapped: the page is copied once, and only the copy takes memory.
    std::optional<FileDescriptor> opened;
    std::uintmax_t size = 0;
    try {
        if (!IsRegularFile(file)) return nullptr;
        // The descriptor sits in an optional because it is made inside the try but read from after
        // it. The size filled in here later bounds the page's place in the file.
        opened.emplace(OpenContentFile(file, 16u << 20, "cooked glyph files", size));
    } catch (const ContentFileError& e) {
        if (FirstReport(file))
            Log::Error("cooked glyph file {}; glyphs are rasterised instead", e.what());
        return nullptr;
    }
    const int fd = opened->Get();
    // Lets each check below end in a single return, with one log line per file.
    const auto damaged = [&file]() -> std::unique_ptr<CookedGlyphs> {
        if (FirstReport(file))
            Log::Error(
                "cooked glyph file {} is damaged or of another version; glyphs are "
                "rasterised instead",
                Printable(file.string()));
        return nullptr;
    };
    std::uint8_t header[HeaderBytes];
    if (!ReadAt(fd, 0, header, HeaderBytes) || std::memcmp(header, Magic, 8) != 0) return damaged();
    std::uint32_t version = 0, faceCount = 0;
    std::uint64_t indexChecksum = 0;
    std::memcpy(&version, header + 8, 4);
    std::memcpy(&faceCount, header + 12, 4);
    std::memcpy(&indexChecksum, header + 24, 8);
    // The face count is limited before it sizes an allocation: at most 64 * 40 = 2560 bytes.
    if (version != Version || faceCount > 64) return damaged();
    std::vector<FaceRecord> faces(faceCount);
    if (!ReadAt(fd, HeaderBytes, faces.data(), faces.size() * sizeof(FaceRecord))) return damaged();
    std::uint64_t recordCount = 0;
    // Summed in 64 bits, so large counts cannot wrap round to a small total and pass the limit.
    for (const FaceRecord& f : faces) recordCount += f.count;
    if (recordCount > 65536) return damaged();
    std::vector<GlyphRecord> records(recordCount);
    const std::uint64_t recordsAt = HeaderBytes + faces.size() * sizeof(FaceRecord);
    if (!ReadAt(fd, recordsAt, records.data(), records.size() * sizeof(GlyphRecord)))
        return damaged();
    // The faces' checksum seeds the records', so one number covers both tables in order. Write
    // must chain them the same way.
    if (Checksum(BytesOf(records), Checksum(BytesOf(faces))) != indexChecksum) return damaged();

    const FaceRecord* face = nullptr;
    for (const FaceRecord& f : faces)
        if (f.key == fontKey) face = &f;
    // A sound file without this font is an ordinary case and gives none without a log line.
    if (!face || face->count == 0) return nullptr;
    // The checksum guards against damage, these against a writer's mistake: nothing may lead
    // outside the page or the file.
    if (face->first > recordCount || face->count > recordCount - face->first || face->width < 1 ||
        face->width > 4096 || face->height < 1 || face->height > 4096 || face->pixels > size ||
        std::uint64_t(face->width) * face->height > size - face->pixels)
        return damaged();
    // The tests above subtract instead of adding, so a huge first or pixels value cannot overflow
    // past them. The page allocated here has at most 4096 * 4096 texels.
    auto page =
        std::make_unique<Texture>(int(face->width), int(face->height), TextureFormat::Alpha8);
    // Only the wanted face's texels are read and checked; damage to another face's page goes
    // unnoticed here.
    if (!ReadAt(fd, face->pixels, page->Pixels().data(), page->Pixels().size()) ||
        Checksum(page->Pixels()) != face->checksum)
        return damaged();
    page->MarkChanged();

    std::unique_ptr<CookedGlyphs> cooked(new CookedGlyphs(std::move(page), face->count));
    for (std::uint32_t r = face->first; r < face->first + face->count; ++r) {
        const GlyphRecord& g = records[r];
        // The 16-bit fields are added as int, so x + width cannot wrap. A glyph listed twice also
        // counts as damage, so a writer must give each size and glyph pair once.
        if (g.width == 0 || g.height == 0 || g.x + g.width > face->width ||
            g.y + g.height > face->height || cooked->Find(g.pixelSize, g.glyph))
            return damaged();
        AtlasGlyph glyph;
        // A plain pointer to the page this object owns: copies of the glyph must not outlive the
        // CookedGlyphs.
        glyph.texture = cooked->_page.get();
        glyph.texels = {float(g.x), float(g.y), float(g.width), float(g.height)};
        glyph.offset = {float(g.x0), float(-g.y1)};
        glyph.size = {float(g.width), float(g.height)};
        cooked->_glyphs.Add(Key(g.pixelSize, g.glyph), glyph);
    }
    return cooked;
}

const AtlasGlyph* CookedGlyphs::Find(int pixelSize, int glyph) const {
    return _glyphs.Find(Key(pixelSize, glyph));
}

// Glyphs that cannot be packed are left out without an error, and a face rasterises them when
// asked. The entries' textures must stay alive during the call, as their texels are copied from
// there.
void CookedGlyphs::Write(const std::filesystem::path& file, std::span<const Face> faces) {
    std::vector<FaceRecord> faceRecords;
    std::vector<GlyphRecord> records;
    std::vector<std::vector<std::uint8_t>> pages;
    for (const Face& face : faces) {
        // Skipped before anything is added, which keeps faceRecords and pages parallel; the loop
        // that sets the offsets relies on it.
        if (face.glyphs.empty()) continue;
        std::vector<const Entry*> order;
        for (const Entry& e : face.glyphs)
            if (e.glyph.texture && e.glyph.size.x >= 1 && e.glyph.size.y >= 1 &&
                e.glyph.size.x + 2 * Padding <= MostPageWidth)
                order.push_back(&e);
        // Tallest first, so a shelf's height is set by its first glyph and little is wasted above
        // the others. Size and index break ties, so the same glyphs give the same page.
        std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
            return std::tuple(-a->glyph.size.y, a->pixelSize, a->index) <
                   std::tuple(-b->glyph.size.y, b->pixelSize, b->index);
        });
        struct Placed {
            const Entry* entry;
            int x, y;
        };
        // Shelves of glyphs tallest first, at one width; the page's height.
        const auto pack = [&order](int width, std::vector<Placed>& placed) {
            placed.clear();
            int x = Padding, y = Padding, rowHeight = 0;
            for (const Entry* e : order) {
                const int w = int(e->glyph.size.x), h = int(e->glyph.size.y);
                // Such a glyph makes the trial place fewer than the widest page did, and that
                // rules this width out below.
                if (w + 2 * Padding > width) continue;
                // At width 128, glyphs of 60 x 20 go to x = 1 and x = 62; the third would need 123
                // + 60 + 1 = 184, so it starts a shelf at y = 1 + 20 + 1 = 22, and the page is 43
                // high.
                if (x + w + Padding > width) {
                    x = Padding;
                    y += rowHeight + Padding;
                    rowHeight = 0;
                }
                if (y + h + Padding > MostPageHeight) break;  // the rest stays the rasteriser's
                placed.push_back({e, x, y});
                x += w + Padding;
                rowHeight = std::max(rowHeight, h);
            }
            return std::max(1, y + rowHeight + Padding);
        };
        std::vector<Placed> placed, trial;
        // The widest page is the yardstick: a narrower one replaces it only if it holds as many
        // glyphs in a smaller area.
        int width = MostPageWidth, height = pack(width, placed);
        for (int w = LeastPageWidth; w < MostPageWidth; w += PageWidthStep) {
            const int h = pack(w, trial);
            if (trial.size() == placed.size() &&
                std::int64_t(w) * h < std::int64_t(width) * height) {
                width = w;
                height = h;
                std::swap(placed, trial);
            }
        }
        std::vector<std::uint8_t>& page =
            pages.emplace_back(std::size_t(width) * std::size_t(height), 0);
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return std::pair(a.entry->pixelSize, a.entry->index) <
                   std::pair(b.entry->pixelSize, b.entry->index);
        });
        // The last two fields are filled in later: the checksum once the texels are copied, the
        // offset once the number of all records is known. A face with nothing placed is still
        // recorded, with a count of 0, which Read treats as none.
        faceRecords.push_back({face.key, std::uint32_t(records.size()),
                               std::uint32_t(placed.size()), std::uint32_t(width),
                               std::uint32_t(height), 0, 0});
        for (const Placed& p : placed) {
            const AtlasGlyph& g = p.entry->glyph;
            const int w = int(g.size.x), h = int(g.size.y);
            const auto from = g.texture->Pixels();
            const int fromX = int(g.texels.x), fromY = int(g.texels.y);
            // Both pages store their top row first, so rows copy without a flip, each page with
            // its own width as the stride.
            for (int row = 0; row < h; ++row)
                std::copy_n(from.data() + std::size_t(fromY + row) * g.texture->Width() + fromX, w,
                            page.data() + std::size_t(p.y + row) * width + p.x);
            records.push_back({p.entry->pixelSize, p.entry->index, std::uint16_t(p.x),
                               std::uint16_t(p.y), std::uint16_t(w), std::uint16_t(h),
                               std::int16_t(g.offset.x), std::int16_t(-g.offset.y), 0});
        }
        faceRecords.back().checksum = Checksum(page);
    }
    // Pages follow the tables directly: with one face and 100 records the first starts at 32 + 40
    // + 2400 = 2472.
    std::uint64_t at = HeaderBytes + faceRecords.size() * sizeof(FaceRecord) +
                       records.size() * sizeof(GlyphRecord);
    for (std::size_t f = 0; f < faceRecords.size(); ++f) {
        faceRecords[f].pixels = at;
        at += pages[f].size();
    }

    std::uint8_t header[HeaderBytes] = {};
    std::memcpy(header, Magic, 8);
    const std::uint32_t faceCount = std::uint32_t(faceRecords.size());
    // Has to come after the offsets and page checksums are set, since the face records it covers
    // contain them.
    const std::uint64_t indexChecksum = Checksum(BytesOf(records), Checksum(BytesOf(faceRecords)));
    std::memcpy(header + 8, &Version, 4);
    std::memcpy(header + 12, &faceCount, 4);
    std::memcpy(header + 24, &indexChecksum, 8);

    // In the same folder, so the rename stays within one file system and replaces the old file in
    // one step.
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const auto put = [&out](std::span<const std::uint8_t> bytes) {
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        put(header);
        put(BytesOf(faceRecords));
        put(BytesOf(records));
        for (const auto& page : pages) put(page);
        // A stream stays failed after a failed write, so this one test covers every put above.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cooked glyph file " + temporary.string() +
                                     " cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cooked glyph file " + file.string() + " cannot be written");
    }
}

}  // namespace Engine
