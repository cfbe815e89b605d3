#include "engine/audio/OggPages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/audio/WavFile.h"  // WavError, CheckSampleRate
#include "engine/io/ContentLimits.h"

namespace Engine {
namespace {

constexpr std::string_view Broken = "broken or cut-short Vorbis headers";

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::string MiBText(std::uintmax_t bytes) {
    return std::to_string(bytes / Limits::MiB) + " MiB";
}

// --- pages -----------------------------------------------------------------------------------

// Ogg's checksum: CRC-32, polynomial 0x04c11db7, most significant bit first, no final xor.
// Sixteen bytes a step through sixteen tables: every page of a clip is checked before it
// plays, and a byte a step was most of what opening the music cost.
constexpr std::size_t CrcStep = 16;
using CrcTables = std::array<std::array<std::uint32_t, 256>, CrcStep>;

const CrcTables& Tables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? r << 1 ^ 0x04c11db7u : r << 1;
            t[0][i] = r;
        }
        for (std::size_t k = 1; k < CrcStep; ++k)
            for (std::size_t i = 0; i < 256; ++i)
                t[k][i] = t[k - 1][i] << 8 ^ t[0][t[k - 1][i] >> 24];
        return t;
    }();
    return tables;
}

std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    const CrcTables& t = Tables();
    for (; n >= CrcStep; n -= CrcStep, p += CrcStep) {
        crc ^=
            std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        std::uint32_t next = t[CrcStep - 1][crc >> 24] ^ t[CrcStep - 2][crc >> 16 & 0xff] ^
                             t[CrcStep - 3][crc >> 8 & 0xff] ^ t[CrcStep - 4][crc & 0xff];
        for (std::size_t i = 4; i < CrcStep; ++i) next ^= t[CrcStep - 1 - i][p[i]];
        crc = next;
    }
    for (; n > 0; --n, ++p) crc = crc << 8 ^ t[0][(crc >> 24 ^ *p) & 0xff];
    return crc;
}

}  // namespace

std::uint32_t OggPageChecksum(std::span<const std::uint8_t> page) {
    constexpr std::size_t field = 22;  // the checksum's own field, counted as zero
    constexpr std::array<std::uint8_t, 4> zero{};
    if (page.size() <= field) return Crc(0, page.data(), page.size());
    std::uint32_t crc = Crc(0, page.data(), field);
    const std::size_t inField = std::min<std::size_t>(4, page.size() - field);
    crc = Crc(crc, zero.data(), inField);
    return Crc(crc, page.data() + field + inField, page.size() - field - inField);
}

namespace {

struct Page {
    std::uint8_t version = 0;   // only 0 exists: a decoder drops other pages once synced
    std::uint8_t type = 0;      // 1: continues a packet, 2: begins the stream
    std::int64_t granule = -1;  // the end position of the page's last packet; -1: none
    std::uint32_t serial = 0, sequence = 0;
    std::span<const std::uint8_t> lacing, body;
    std::size_t length = 0;
};

enum class PageRead { Page, NotAPage, CutShort };

PageRead ReadPage(std::span<const std::uint8_t> bytes, std::size_t at, Page& page) {
    const std::span<const std::uint8_t> rest = bytes.subspan(at);
    constexpr std::array<std::uint8_t, 4> capture{'O', 'g', 'g', 'S'};
    if (rest.size() < 4 || !std::equal(capture.begin(), capture.end(), rest.begin()))
        return PageRead::NotAPage;
    if (rest.size() < 27) return PageRead::CutShort;
    const std::size_t segments = rest[26];
    if (rest.size() < 27 + segments) return PageRead::CutShort;
    page.lacing = rest.subspan(27, segments);
    std::size_t body = 0;
    for (const std::uint8_t l : page.lacing) body += l;
    page.length = 27 + segments + body;
    if (rest.size() < page.length) return PageRead::CutShort;
    if (OggPageChecksum(rest.first(page.length)) != Le32(&rest[22])) return PageRead::NotAPage;
    page.version = rest[4];
    page.type = rest[5];
    page.granule = static_cast<std::int64_t>(Le32(&rest[6]) | std::uint64_t(Le32(&rest[10])) << 32);
    page.serial = Le32(&rest[14]);
    page.sequence = Le32(&rest[18]);
    page.body = rest.subspan(27 + segments, body);
    return PageRead::Page;
}

// The three header packets, with every packet's size and the stream's pages checked on the
// way. Mirrors how a decoder reads them: bad pages and stray bytes are skipped, and a page
// missing from the sequence drops the packet it cuts; within the headers that is an error,
// as it is to the decoder.
struct Walk {
    std::array<std::vector<std::uint8_t>, 3> headers;
    std::uint64_t frames = 0;
};

Walk WalkPages(std::span<const std::uint8_t> bytes, const std::string& label) {
    Walk walk;
    std::size_t done = 0;    // header packets complete
    std::size_t packet = 0;  // bytes of the packet being read
    std::size_t headerBytes = 0;
    bool first = true, open = false;
    std::uint32_t serial = 0, sequence = 0;
    const auto brokenHeaders = [&] { return WavError(label + ": " + std::string(Broken)); };
    const auto hole = [&] {
        if (done < 3 && !first) throw brokenHeaders();
        open = false;
        packet = 0;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        Page page;
        const PageRead read = ReadPage(bytes, at, page);
        if (read == PageRead::CutShort) break;  // the last page, cut: the stream ends before it
        if (read == PageRead::NotAPage) {
            constexpr std::string_view capture = "OggS";
            const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at + 1);
            at = static_cast<std::size_t>(
                std::search(from, bytes.end(), capture.begin(), capture.end()) - bytes.begin());
            continue;
        }
        at += page.length;
        if (page.version != 0) continue;  // dropped: a hole at the next page
        if (first) {
            if (!(page.type & 2)) throw WavError(label + ": not an Ogg Vorbis file");
            serial = page.serial;
        } else {
            if (page.serial != serial || (page.type & 2))
                throw WavError(label +
                               ": holds more than one stream (chained or multiplexed); a clip "
                               "is one stream");
            // Stray bytes are passed over, the stream going on across them as in a decoder;
            // only a page missing from the sequence cuts a packet.
            if (page.sequence != sequence + 1) hole();
        }
        first = false;
        sequence = page.sequence;
        if (page.granule >= 0) walk.frames = static_cast<std::uint64_t>(page.granule);

        std::size_t body = 0, i = 0;
        if ((page.type & 1) && !open) {  // the rest of a packet lost in a hole
            if (done < 3) throw brokenHeaders();
            for (; i < page.lacing.size(); ++i) {
                body += page.lacing[i];
                if (page.lacing[i] < 255) {
                    ++i;
                    break;
                }
            }
        }
        for (; i < page.lacing.size(); ++i) {
            const std::size_t l = page.lacing[i];
            packet += l;
            open = true;
            if (packet > Limits::OggPacketBytes)
                throw WavError(label + ": a packet of more than " +
                               MiBText(Limits::OggPacketBytes) + ", the limit for sound files");
            if (done < 3) {
                headerBytes += l;
                if (headerBytes > Limits::OggHeaderBytes)
                    throw WavError(label + ": Vorbis headers of more than " +
                                   MiBText(Limits::OggHeaderBytes) + ", the limit for sound files");
                auto& header = walk.headers[done];
                header.insert(header.end(), page.body.begin() + static_cast<std::ptrdiff_t>(body),
                              page.body.begin() + static_cast<std::ptrdiff_t>(body + l));
            }
            body += l;
            if (l < 255) {
                if (done < 3) ++done;
                open = false;
                packet = 0;
            }
        }
    }
    if (first) throw WavError(label + ": not an Ogg Vorbis file");
    if (done < 3) throw brokenHeaders();
    return walk;
}

// --- headers ---------------------------------------------------------------------------------

bool IsHeader(const std::vector<std::uint8_t>& packet, std::uint8_t type) {
    constexpr std::string_view vorbis = "vorbis";
    return packet.size() >= 7 && packet[0] == type &&
           std::equal(vorbis.begin(), vorbis.end(), packet.begin() + 1);
}

void CheckIdentification(const std::vector<std::uint8_t>& h, const std::string& label,
                         OggLayout& layout) {
    if (!IsHeader(h, 1)) throw WavError(label + ": not an Ogg Vorbis file");
    if (h.size() < 30 || Le32(&h[7]) != 0 || !(h[29] & 1))
        throw WavError(label + ": " + std::string(Broken));
    layout.channels = h[11];
    if (layout.channels != 1 && layout.channels != 2)
        throw WavError(label + ": " + std::to_string(layout.channels) +
                       " channels; clips are mono or stereo");
    CheckSampleRate(Le32(&h[12]), label);
    layout.sampleRate = static_cast<int>(Le32(&h[12]));
    const int small = h[28] & 15, large = h[28] >> 4;
    if (small < 6 || small > large || large > 13)
        throw WavError(label + ": " + std::string(Broken));
}

void CheckComments(const std::vector<std::uint8_t>& h, const std::string& label) {
    if (!IsHeader(h, 3)) throw WavError(label + ": " + std::string(Broken));
    std::size_t at = 7;
    const auto length = [&](const char* what) {
        if (h.size() - at < 4) throw WavError(label + ": " + std::string(Broken));
        const std::uint32_t n = Le32(&h[at]);
        at += 4;
        if (n > h.size() - at)
            throw WavError(label + ": a " + what + " of " + std::to_string(n) +
                           " bytes in a comment header of " + std::to_string(h.size()));
        at += n;
    };
    length("vendor text");
    if (h.size() - at < 4) throw WavError(label + ": " + std::string(Broken));
    const std::uint32_t count = Le32(&h[at]);
    at += 4;
    if (count > Limits::OggComments)
        throw WavError(label + ": " + std::to_string(count) + " comments, past the limit of " +
                       std::to_string(Limits::OggComments));
    for (std::uint32_t i = 0; i < count; ++i) length("comment");
}

// Bits of a packet, least significant first, as Vorbis packs them.
class Bits {
public:
    Bits(const std::vector<std::uint8_t>& packet, std::size_t byte, const std::string& label)
        : _packet(packet), _at(byte * 8), _label(label) {}
    std::uint32_t Read(int n) {
        Need(static_cast<std::uint64_t>(n));
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k, ++_at)
            v |= std::uint32_t(_packet[_at / 8] >> (_at % 8) & 1) << k;
        return v;
    }
    void Skip(std::uint64_t n) {
        Need(n);
        _at += n;
    }
    std::uint64_t Left() const { return std::uint64_t(_packet.size()) * 8 - _at; }
    [[noreturn]] void Fail() const { throw WavError(_label + ": " + std::string(Broken)); }

private:
    void Need(std::uint64_t n) const {
        if (n > Left()) Fail();
    }
    const std::vector<std::uint8_t>& _packet;
    std::uint64_t _at;
    const std::string& _label;
};

int BitLength(std::uint32_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}

// The largest r with r^dimensions <= entries: the values of a lattice codebook.
std::uint64_t LatticeValues(std::uint64_t entries, std::uint64_t dimensions) {
    const auto fits = [&](std::uint64_t r) {  // r^dimensions <= entries, without overflow
        std::uint64_t p = 1;
        for (std::uint64_t d = 0; d < dimensions && p <= entries; ++d) p *= r;
        return p <= entries;
    };
    auto r =
        static_cast<std::uint64_t>(std::floor(std::pow(double(entries), 1.0 / double(dimensions))));
    while (fits(r + 1)) ++r;
    while (r > 0 && !fits(r)) --r;
    return r;
}

// What one codebook's tables take in a decoder: lengths, codes and indices per entry, and the
// values of a lookup book (unpacked per entry and dimension).
std::uint64_t CheckCodebook(Bits& bits) {
    if (bits.Read(24) != 0x564342) bits.Fail();  // not a codebook
    const std::uint64_t dimensions = bits.Read(16);
    const std::uint32_t entries = bits.Read(24);
    if (bits.Read(1)) {  // ordered: lengths as runs
        std::uint32_t entry = 0;
        int length = static_cast<int>(bits.Read(5)) + 1;
        while (entry < entries) {
            entry += bits.Read(BitLength(entries - entry));
            if (entry > entries || ++length > 33) bits.Fail();
        }
    } else {
        const bool sparse = bits.Read(1);
        if (entries > bits.Left()) bits.Fail();  // a bit per entry at least
        for (std::uint32_t e = 0; e < entries; ++e)
            if (!sparse || bits.Read(1)) bits.Read(5);
    }
    std::uint64_t bytes = std::uint64_t(entries) * 24;
    const std::uint32_t lookup = bits.Read(4);
    if (lookup == 0) return bytes;
    if (lookup > 2 || dimensions == 0) bits.Fail();
    bits.Skip(64);  // minimum and delta
    const std::uint64_t valueBits = bits.Read(4) + 1;
    bits.Skip(1);  // sequence flag
    const std::uint64_t values =
        lookup == 1 ? LatticeValues(entries, dimensions) : std::uint64_t(entries) * dimensions;
    bits.Skip(values * valueBits);
    return bytes + values * 8 + std::uint64_t(entries) * dimensions * 4;
}

std::uint64_t CheckSetup(const std::vector<std::uint8_t>& h, const std::string& label) {
    if (!IsHeader(h, 5)) throw WavError(label + ": " + std::string(Broken));
    Bits bits(h, 7, label);
    const std::uint32_t books = bits.Read(8) + 1;
    std::uint64_t bytes = 0;
    for (std::uint32_t b = 0; b < books; ++b) {
        bytes += CheckCodebook(bits);
        if (bytes > Limits::OggCodebookBytes)
            throw WavError(label + ": codebooks that take more than " +
                           MiBText(Limits::OggCodebookBytes) + ", the limit for sound files");
    }
    return bytes;
}

}  // namespace

OggLayout CheckOggLayout(std::span<const std::uint8_t> bytes, const std::string& label) {
    const Walk walk = WalkPages(bytes, label);
    OggLayout layout;
    layout.frames = walk.frames;
    CheckIdentification(walk.headers[0], label, layout);
    CheckComments(walk.headers[1], label);
    layout.codebookBytes = CheckSetup(walk.headers[2], label);
    return layout;
}

}  // namespace Engine
