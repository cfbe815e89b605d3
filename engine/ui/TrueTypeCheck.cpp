#include "engine/ui/TrueTypeCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SortedTable.h"

namespace Engine {
namespace {

// Offsets are 64-bit here so that no sum of file values can wrap.
using Offset = std::uint64_t;

// The glyph asked for is at depth 0, so components down to depth 16 pass and one at 17 is refused.
// This also bounds the recursion of CheckGlyph.
constexpr int MaxComponentDepth = 16;
// Vertices stb_truetype builds for one glyph, composites expanded: far above real glyphs
// (hundreds), far below what would exhaust memory.
constexpr Offset MaxGlyphVertices = 1u << 20;

struct TrueTypeFacts {
    int glyphCount = 0;
};

// Never returns, so code after a failed check may rely on the condition, as Table does when it
// dereferences its optional.
[[noreturn]] void Refuse(const std::string& why) {
    throw std::runtime_error(why);
}

std::string Tag(std::uint32_t tag) {
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text + "'";
}

// The array of five is four letters and the terminator. Going through uint8_t first keeps a
// negative char from spreading its sign bits over the other letters.
constexpr std::uint32_t MakeTag(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

// What a span is, for messages: a fixed text, a table's tag or a glyph's number. Made into
// text only when a check fails, so that checking thousands of glyphs builds no strings.
struct SpanName {
    // Kept as a pointer, so the text must outlive the span; callers here pass literals.
    const char* text = "";
    std::uint32_t tag = 0;  // "table 'TAG'" when set
    long glyph = -1;        // "glyph N" when set

    // The tag wins over the glyph number, and that over the fixed text.
    std::string Text() const {
        if (tag) return "table " + Tag(tag);
        if (glyph >= 0) return "glyph " + std::to_string(glyph);
        return text;
    }
};

// A stretch of the file that reads refuse to leave.
class Span {
public:
    // Checks nothing itself: begin <= end <= data.size() is up to the caller. From and Part
    // establish it with Need before they build a span.
    Span(std::span<const std::uint8_t> data, Offset begin, Offset end, SpanName name)
        : _data(data), _begin(begin), _end(end), _name(name) {}

    std::string What() const { return _name.Text(); }
    Offset Begin() const { return _begin; }
    Offset End() const { return _end; }
    Offset Size() const { return _end - _begin; }
    // The span's bytes, for loops that check their whole range first.
    const std::uint8_t* Bytes() const { return _data.data() + _begin; }

    // Throws unless [at, at + length) lies inside; `at` is relative to Begin.
    void Need(Offset at, Offset length, const char* item) const {
        // Written as a subtraction so that no sum can wrap; the first test keeps Size() - at from
        // going below zero. In a span of 10, at 8 with length 3 fails (3 > 2), while at 10 with
        // length 0 passes.
        if (at > Size() || length > Size() - at)
            Refuse(What() + ": " + item + " runs past its end");
    }
    std::uint8_t U8(Offset at) const {
        Need(at, 1, "a byte");
        return _data[_begin + at];
    }
    std::uint16_t U16(Offset at) const {
        Need(at, 2, "a 16-bit value");
        // The file is big-endian: bytes 1 and 2 give 258.
        return std::uint16_t(_data[_begin + at] << 8 | _data[_begin + at + 1]);
    }
    std::int16_t S16(Offset at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(Offset at) const {
        Need(at, 4, "a 32-bit value");
        const std::uint8_t* p = _data.data() + _begin + at;
        // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would
        // not fit a signed int.
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               std::uint32_t(p[3]);
    }
    // A part of this span, from `at` to its end, for checks of a subtable.
    Span From(Offset at, const char* what) const {
        // An offset equal to the size passes and gives an empty span, whose first read then
        // refuses. The new span reaches to this one's end, not to the length the subtable may
        // state.
        Need(at, 0, "an offset");
        return Span(_data, _begin + at, _end, SpanName{what});
    }
    Span Part(Offset at, Offset length, SpanName name) const {
        Need(at, length, "a part");
        return Span(_data, _begin + at, _begin + at + length, name);
    }

private:
    std::span<const std::uint8_t> _data;
    Offset _begin, _end;
    SpanName _name;
};

// The empty flag keeps the initial zeros from counting as a point at the origin.
struct Bounds {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;
    void Add(int x, int y) {
        if (empty) {
            xMin = xMax = x;
            yMin = yMax = y;
            empty = false;
            return;
        }
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
};

class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> font)
        : _font(font), _file(font, 0, font.size(), SpanName{"the file"}) {
        _flags.reserve(1024);  // more points than text glyphs have: checking one allocates nothing
        _checking.reserve(MaxComponentDepth + 2);
    }

    // The tables and every glyph's place: everything but the outlines.
    TrueTypeFacts Run() {
        CheckHeader();
        // The second argument is the least size accepted. It is 0 for tables whose needed length
        // depends on other tables and is checked further down.
        const Span head = Table(MakeTag("head"), 54);
        const Span hhea = Table(MakeTag("hhea"), 36);
        const Span maxp = Table(MakeTag("maxp"), 6);
        const Span cmap = Table(MakeTag("cmap"), 4);
        const Span hmtx = Table(MakeTag("hmtx"), 0);
        const Span loca = Table(MakeTag("loca"), 0);
        const Span glyf = Table(MakeTag("glyf"), 0);

        const int unitsPerEm = head.U16(18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            Refuse("'head': " + std::to_string(unitsPerEm) + " units per em, outside 16 to 16384");
        const int locaFormat = head.S16(50);
        if (locaFormat != 0 && locaFormat != 1)
            Refuse("'head': glyph location format " + std::to_string(locaFormat) +
                   " is neither 0 nor 1");
        _glyphCount = maxp.U16(4);
        if (_glyphCount < 1) Refuse("'maxp': the font has no glyphs");

        const int hMetrics = hhea.U16(34);
        if (hMetrics < 1) Refuse("'hhea': no horizontal metrics");
        // The first hMetrics glyphs have 4-byte entries, the rest 2-byte ones. With 100 glyphs and
        // 80 metrics the table needs 4 * 80 + 2 * 20 = 360 bytes; metrics beyond the glyph count
        // are not asked for.
        const Offset longMetrics = std::min(hMetrics, _glyphCount);
        const Offset shortMetrics = _glyphCount > hMetrics ? _glyphCount - hMetrics : 0;
        hmtx.Need(0, 4 * longMetrics + 2 * shortMetrics, "the metrics of every glyph");

        // Needs _glyphCount, and gives each glyph the byte range that CheckGlyph later reads.
        CheckLocations(loca, glyf, locaFormat);
        _glyf = glyf;
        CheckCharacterMap(cmap);
        if (const auto kern = OptionalTable(MakeTag("kern"))) CheckKern(*kern);
        if (const auto gpos = OptionalTable(MakeTag("GPOS"))) CheckGpos(*gpos);
        return {_glyphCount};
    }

    // A glyph's outline and its components', the first time; throws again for a glyph that
    // failed before.
    void CheckOutline(int index) {
        if (const auto failed = _failures.find(index); failed != _failures.end())
            Refuse(failed->second);
        try {
            CheckGlyph(*_glyf, index, 0);
        } catch (const std::runtime_error& e) {
            // The glyphs on the way down are not known bad: another glyph may use them alone.
            _checking.clear();
            _failures.emplace(index, e.what());
            throw;
        }
    }

    int GlyphCount() const { return _glyphCount; }

private:
    // Places as the directory states them; they are tested against the file only when a table is
    // looked up, so a bad record for a table nobody asks for does not refuse the font.
    struct Record {
        std::uint32_t tag;
        Offset offset, length;
    };

    void CheckHeader() {
        if (_font.size() < 12) Refuse("shorter than a font's header");
        const std::uint32_t version = _file.U32(0);
        if (version == MakeTag("OTTO")) Refuse("CFF outlines ('OTTO') are not supported");
        if (version == MakeTag("ttcf")) Refuse("font collections are not supported");
        if (version != 0x00010000u && version != MakeTag("true"))
            Refuse("not a TrueType font (it starts with " + Tag(version) + ")");
        const Offset count = _file.U16(4);
        // One check covers the whole directory: 12 header bytes and 16 per record, so the third
        // record starts at 44.
        _file.Need(12, 16 * count, "the table directory");
        for (Offset i = 0; i < count; ++i) {
            const Offset at = 12 + 16 * i;
            // The four bytes at + 4 are passed over; tag, offset and length are all that is kept.
            _tables.push_back({_file.U32(at), _file.U32(at + 8), _file.U32(at + 12)});
        }
    }

    // The first table of this tag, as the library takes it.
    std::optional<Span> OptionalTable(std::uint32_t tag) const {
        for (const Record& r : _tables) {
            if (r.tag != tag) continue;
            // Offset 0 reads to the library as a missing table.
            if (r.offset == 0) Refuse("table " + Tag(tag) + " at offset 0");
            // Part throws when the record reaches past the file, so a table that is present but
            // misplaced is an error even when it is optional.
            return _file.Part(r.offset, r.length, SpanName{"", tag});
        }
        return std::nullopt;
    }
    Span Table(std::uint32_t tag, Offset minimum) const {
        const auto table = OptionalTable(tag);
        if (!table) Refuse("no " + Tag(tag) + " table");
        table->Need(0, minimum, "its fixed fields");
        return *table;
    }

    // --- outlines -----------------------------------------------------------------------------

    // What a checked glyph's outline makes.
    struct Glyph {
        Bounds bounds;        // of every vertex the library makes for it
        Offset vertices = 0;  // the most it allocates
    };

    // Where a glyph's data lies in 'glyf', from 'loca' (checked whole at the start).
    std::pair<Offset, Offset> Location(int glyph) const {
        const auto at = [this](Offset i) -> Offset {
            const std::uint8_t* p = _loca + i * _locaStep;
            return _locaStep == 2
                       ? (Offset(p[0]) << 8 | p[1]) * 2
                       : Offset(p[0]) << 24 | Offset(p[1]) << 16 | Offset(p[2]) << 8 | p[3];
        };
        return {at(Offset(glyph)), at(Offset(glyph) + 1)};
    }

    void CheckLocations(const Span& loca, const Span& glyf, int format) {
        _locaStep = format == 0 ? 2 : 4;
        loca.Need(0, _locaStep * (Offset(_glyphCount) + 1), "an entry per glyph");
        // Every entry is inside, as checked just now: read without checking each again (a
        // font has thousands, and the check runs at start-up). Nothing is kept per glyph: the
        // outlines' checks read their places again.
        _loca = loca.Bytes();
        const Offset size = glyf.Size();
        Offset begin = Location(0).first;
        for (int g = 0; g < _glyphCount; ++g) {
            const Offset end = Location(g).second;
            if (begin > end || end > size || (end != begin && end - begin < 10)) {
                const auto at = [g] { return "glyph " + std::to_string(g); };
                if (begin > end) Refuse(at() + ": its data ends before it starts");
                glyf.Need(begin, end - begin, (at() + "'s data").c_str());
                Refuse(at() + ": shorter than a glyph header");
            }
            begin = end;
        }
    }

    Glyph CheckGlyph(const Span& glyf, int index, int depth) {
        if (const Glyph* known = _checked.Find(index)) return *known;
        const auto at = [index] { return "glyph " + std::to_string(index); };
        if (std::find(_checking.begin(), _checking.end(), index) != _checking.end())
            Refuse(at() + ": a composite glyph that contains itself");
        if (depth > MaxComponentDepth)
            Refuse(at() + ": composite glyphs nested more than " +
                   std::to_string(MaxComponentDepth) + " deep");
        _checking.push_back(index);
        Glyph glyph;
        const auto [begin, end] = Location(index);
        if (end > begin) {
            const Span data = glyf.Part(begin, end - begin, SpanName{"", 0, index});
            const int contours = data.S16(0);
            if (contours > 0)
                CheckSimpleGlyph(data, contours, glyph);
            else if (contours < 0)
                CheckCompositeGlyph(glyf, data, glyph, depth);
        }
        if (glyph.vertices > MaxGlyphVertices)
            Refuse(at() + ": more than " + std::to_string(MaxGlyphVertices) + " outline points");
        _checking.pop_back();
        _checked.Add(index, glyph);
        return glyph;
    }

    // Walks the flags and coordinates exactly as the library reads them.
    void CheckSimpleGlyph(const Span& data, int contours, Glyph& glyph) {
        // Starts at -1 so that the first contour may end at point 0.
        int previousEnd = -1;
        for (int c = 0; c < contours; ++c) {
            const int end = data.U16(10 + 2 * Offset(c));
            if (end <= previousEnd)
                Refuse(data.What() + ": its contours' last points are not in increasing order");
            previousEnd = end;
        }
        // The last contour's last point is the highest, so this is at most 65536.
        const Offset points = Offset(previousEnd) + 1;
        const Offset instructions = data.U16(10 + 2 * Offset(contours));
        // The 10-byte header, two bytes per contour and the two of the instruction length come
        // first. Two contours and 30 instruction bytes put the flags at 46.
        Offset at = 12 + 2 * Offset(contours) + instructions;
        data.Need(at, 0, "its instructions");

        // Flags first (their count is known, their length is not), then the coordinates,
        // whose length the flags tell: one range check for all of them.
        std::vector<std::uint8_t>& flags = _flags;  // kept from glyph to glyph: no allocations
        flags.resize(points);
        const std::uint8_t* bytes = data.Bytes();
        const Offset size = data.Size();
        Offset xBytes = 0, yBytes = 0;
        std::uint8_t flag = 0, repeat = 0;
        for (Offset i = 0; i < points; ++i) {
            if (repeat == 0) {
                // Tested here so that the usual case makes no call; Need is reached only to throw.
                if (at >= size) data.Need(at, 1, "a byte");
                flag = bytes[at++];
                // Bit 8 means the next byte says how many further points share this flag: a count
                // of 3 covers four points in all.
                if (flag & 8) {
                    if (at >= size) data.Need(at, 1, "a byte");
                    repeat = bytes[at++];
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
            // A coordinate takes one byte when its short bit is set, none when it repeats the
            // previous value, and two otherwise.
            xBytes += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
            yBytes += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
        }
        // A contour that starts on its last point, off the curve, makes the library read one
        // point past the list.
        const int lastStart = contours == 1 ? 0 : data.U16(10 + 2 * Offset(contours - 2)) + 1;
        // With last points 3 and 4 the last contour starts at 4, which is also points - 1, so it
        // has one point; bit 1 tells whether that is on the curve.
        if (Offset(lastStart) == points - 1 && !(flags[points - 1] & 1))
            Refuse(data.What() + ": its last contour is a single point off the curve");

        data.Need(at, xBytes + yBytes, "its coordinates");
        // The range each axis's running sum covers, as the library stores it (16 bits).
        const auto coordinates = [&](int shortBit, int sameBit, int& low, int& high) {
            // The 32-bit sum cannot overflow: at most 65536 points move it by at most 32768 each.
            std::int32_t v = 0;
            low = std::numeric_limits<int>::max();
            high = std::numeric_limits<int>::min();
            for (Offset i = 0; i < points; ++i) {
                const std::uint8_t f = flags[i];
                if (f & shortBit) {
                    // Read without a test of its own, as the range check on both axes' bytes has
                    // already covered it.
                    const std::int32_t d = bytes[at++];
                    // For one-byte values the second bit is the sign, set for plus; for the longer
                    // form the same bit means no change and no bytes.
                    v += (f & sameBit) ? d : -d;
                } else if (!(f & sameBit)) {
                    v += static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
                    at += 2;
                }
                // The narrowing wraps as the stored value does: a sum of 32768 counts as -32768.
                const int stored = static_cast<std::int16_t>(v);
                low = std::min(low, stored);
                high = std::max(high, stored);
            }
        };
        Bounds& b = glyph.bounds;
        // x must come before y: both calls advance the same position, and the file holds all x
        // values first.
        coordinates(2, 16, b.xMin, b.xMax);
        coordinates(4, 32, b.yMin, b.yMax);
        b.empty = false;
        glyph.vertices = points + 2 * Offset(contours);
    }

    void CheckCompositeGlyph(const Span& glyf, const Span& data, Glyph& glyph, int depth) {
        Offset at = 10;
        for (bool more = true; more;) {
            const std::uint16_t flags = data.U16(at);
            const int child = data.U16(at + 2);
            at += 4;
            const auto part = [&] {
                return data.What() + ", component glyph " + std::to_string(child);
            };
            if (!(flags & 2))
                Refuse(part() + ": placed by matching points, which is not supported");
            if (child >= _glyphCount) Refuse(part() + ": past the glyph count");
            float m[6] = {1, 0, 0, 1, 0, 0};
            if (flags & 1) {
                m[4] = data.S16(at);
                m[5] = data.S16(at + 2);
                at += 4;
            } else {
                m[4] = static_cast<std::int8_t>(data.U8(at));
                m[5] = static_cast<std::int8_t>(data.U8(at + 1));
                at += 2;
            }
            const auto f2dot14 = [&](Offset where) { return data.S16(where) / 16384.0f; };
            if (flags & 8) {
                m[0] = m[3] = f2dot14(at);
                at += 2;
            } else if (flags & 64) {
                m[0] = f2dot14(at);
                m[3] = f2dot14(at + 2);
                at += 4;
            } else if (flags & 128) {
                m[0] = f2dot14(at);
                m[1] = f2dot14(at + 2);
                m[2] = f2dot14(at + 4);
                m[3] = f2dot14(at + 6);
                at += 8;
            }
            const Glyph c = CheckGlyph(glyf, child, depth + 1);
            glyph.vertices += c.vertices;
            if (glyph.vertices > MaxGlyphVertices)
                Refuse(data.What() + ": more than " + std::to_string(MaxGlyphVertices) +
                       " outline points");
            if (!c.bounds.empty) Place(c.bounds, m, part, glyph.bounds);
            more = flags & 32;
        }
    }

    // The library moves a component's points by the matrix, scales them by the lengths of its
    // columns and stores them as 16-bit values; a result outside that range is undefined.
    template <class Part>
    static void Place(const Bounds& child, const float (&m)[6], const Part& part, Bounds& out) {
        // The column lengths scale the offset as well as the point. With m[0] = 2 and no offset,
        // sx is 2 and x becomes 4x, so a child reaching 10000 lands on 40000 and is refused.
        const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
        const float sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        // The mapping is linear with an offset, so its extremes lie at the corners of the child's
        // box and four tests cover every point.
        for (const int x : {child.xMin, child.xMax})
            for (const int y : {child.yMin, child.yMax}) {
                const float px = sx * (m[0] * x + m[2] * y + m[4]);
                const float py = sy * (m[1] * x + m[3] * y + m[5]);
                if (!(std::abs(px) <= 32767.0f && std::abs(py) <= 32767.0f))
                    Refuse(part() + ": placed outside the range of outline coordinates");
                // The cast follows the range test, so the value fits an int. The result is the box
                // that a composite using this glyph will place in turn.
                out.Add(static_cast<int>(px), static_cast<int>(py));
            }
    }

    // --- character map ------------------------------------------------------------------------

    void CheckCharacterMap(const Span& cmap) {
        const Offset records = cmap.U16(2);
        cmap.Need(4, 8 * records, "its encoding records");
        std::optional<Offset> chosen;
        // The last Unicode record wins, as in the library.
        for (Offset i = 0; i < records; ++i) {
            const Offset r = 4 + 8 * i;
            const int platform = cmap.U16(r), encoding = cmap.U16(r + 2);
            // Platform 0 counts with any encoding, platform 3 only with 1 or 10.
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
                chosen = cmap.U32(r + 4);
        }
        if (!chosen) Refuse("'cmap': no Unicode character map");
        const Span map = cmap.From(*chosen, "'cmap' subtable");
        const int format = map.U16(0);
        switch (format) {
            case 0:
                // The subtable's own length field says how far it reaches, and at least its 6
                // header bytes are required.
                map.Need(0, std::max<Offset>(map.U16(2), 6), "its glyph array");
                break;
            case 6:
                map.Need(10, 2 * Offset(map.U16(8)), "its glyph array");
                break;
            case 4:
                CheckSegmentMap(map);
                break;
            case 12:
            case 13:
                // The count is a full 32-bit value, so the product is made in 64 bits, where it
                // cannot wrap.
                map.Need(16, 12 * Offset(map.U32(12)), "its groups");
                break;
            default:
                Refuse("'cmap': format " + std::to_string(format) + " is not supported");
        }
    }

    static void CheckSegmentMap(const Span& map) {
        // The field holds twice the number of segments, so it must be even and at least 2.
        const int doubled = map.U16(6);
        if (doubled < 2 || doubled % 2 != 0)
            Refuse("'cmap' format 4: a segment count of " + std::to_string(doubled) + " / 2");
        const Offset segments = Offset(doubled) / 2;
        // Four arrays of two bytes per segment follow the 14 header bytes, with two bytes of
        // padding after the first.
        map.Need(14, 2 + 8 * segments, "its segment arrays");
        // The library's binary search trusts these three fields.
        Offset power = 1, log = 0;
        // Finds the largest power of two not above the count. For 39 segments that is 32 with log
        // 5, so the three fields must be 64, 5 and 78 - 64 = 14.
        while (power * 2 <= segments) {
            power *= 2;
            ++log;
        }
        if (map.U16(8) != 2 * power || map.U16(10) != log || map.U16(12) != doubled - 2 * power)
            Refuse("'cmap' format 4: its search fields do not match its segment count");
        const Offset ends = 14, starts = 16 + 2 * segments, rangeOffsets = 16 + 6 * segments;
        for (Offset i = 0; i < segments; ++i) {
            const Offset start = map.U16(starts + 2 * i), end = map.U16(ends + 2 * i);
            const Offset rangeOffset = map.U16(rangeOffsets + 2 * i);
            // A zero range offset means the segment's glyphs come from its delta, with no array to
            // read; a reversed segment holds no characters.
            if (rangeOffset == 0 || start > end) continue;
            // The offset counts from the place of its own field, not from the start of the map. A
            // segment from 65 to 90 needs 52 bytes there.
            map.Need(rangeOffsets + 2 * i + rangeOffset, 2 * (end - start + 1),
                     "a segment's glyph indices");
        }
    }

    // --- kerning ------------------------------------------------------------------------------

    static void CheckKern(const Span& kern) {
        if (kern.U16(2) < 1) return;
        if (kern.U16(8) != 1) return;  // the only subtable the library reads
        // Pairs start at byte 18 and take 6 bytes each: 100 of them need the table to reach byte
        // 618.
        kern.Need(18, 6 * Offset(kern.U16(10)), "its pairs");
    }

    // Reads what the library's pair adjustment lookup reads, for every glyph it may be asked.
    static void CheckGpos(const Span& gpos) {
        if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return;  // the library skips other versions
        // Each offset is relative to the table that holds it, so every level makes its own span
        // from the one above.
        const Span list = gpos.From(gpos.U16(8), "'GPOS' lookup list");
        const Offset lookups = list.U16(0);
        for (Offset i = 0; i < lookups; ++i) {
            const Span lookup = list.From(list.U16(2 + 2 * i), "'GPOS' lookup");
            const int type = lookup.U16(0);
            const Offset subtables = lookup.U16(4);
            // Only pair adjustment lookups are followed; the others' subtables are not read.
            if (type != 2) continue;
            for (Offset s = 0; s < subtables; ++s)
                CheckPairAdjustment(lookup.From(lookup.U16(6 + 2 * s), "'GPOS' pair subtable"));
        }
    }

    // The largest index a coverage table can give (none when it covers nothing or has a
    // format the library does not read).
    static std::optional<Offset> LastCoverageIndex(const Span& coverage) {
        const int format = coverage.U16(0);
        std::optional<Offset> last;
        // In format 1 a glyph's index is its place in the list, so four glyphs give 3.
        if (format == 1) {
            const Offset count = coverage.U16(2);
            coverage.Need(4, 2 * count, "its glyphs");
            if (count > 0) last = count - 1;
        } else if (format == 2) {
            const Offset ranges = coverage.U16(2);
            coverage.Need(4, 6 * ranges, "its ranges");
            for (Offset r = 0; r < ranges; ++r) {
                const Offset at = 4 + 6 * r;
                const Offset start = coverage.U16(at), end = coverage.U16(at + 2);
                if (start > end) continue;
                // A range holds the index of its first glyph: glyphs 20 to 29 starting at index 5
                // reach 14. The maximum is kept because ranges may come in any order.
                last = std::max(last.value_or(0), coverage.U16(at + 4) + (end - start));
            }
        }
        return last;
    }

    // Checks that the array or the ranges lie inside the data; an unknown format passes with
    // nothing more read.
    static void CheckClassDefinition(const Span& classes) {
        const int format = classes.U16(0);
        if (format == 1)
            classes.Need(6, 2 * Offset(classes.U16(4)), "its classes");
        else if (format == 2)
            classes.Need(4, 6 * Offset(classes.U16(2)), "its ranges");
    }

    static void CheckPairAdjustment(const Span& table) {
        const int format = table.U16(0);
        const auto last = LastCoverageIndex(table.From(table.U16(2), "'GPOS' coverage"));
        // With nothing covered no glyph gets as far as the pair data, so the rest goes unread.
        if (!last) return;
        if (format != 1 && format != 2) return;
        // These value formats fix the record sizes used below: a glyph and one 16-bit value make 4
        // bytes per pair, and a class record is 2 bytes.
        if (table.U16(4) != 4 || table.U16(6) != 0) return;  // value formats it skips
        if (format == 1) {
            const Offset sets = table.U16(8);
            // The library reads the offset of the covered index, and the count of pairs there,
            // before comparing the index with the count of pair sets.
            table.Need(10, 2 * (*last + 1), "its pair set offsets");
            // Runs to the last covered index even when that is past the pair sets: there the count
            // must be readable, but its pairs are not required.
            for (Offset k = 0; k <= *last; ++k) {
                const Span set = table.From(table.U16(10 + 2 * k), "'GPOS' pair set");
                const Offset pairs = set.U16(0);
                if (k < sets) set.Need(2, 4 * pairs, "its pairs");
            }
            return;
        }
        CheckClassDefinition(table.From(table.U16(8), "'GPOS' class definition"));
        CheckClassDefinition(table.From(table.U16(10), "'GPOS' class definition"));
        // One record for each pair of classes: 10 by 20 classes need 400 bytes. The first factor
        // is widened so that the product is made in 64 bits.
        table.Need(16, 2 * Offset(table.U16(12)) * table.U16(14), "its class records");
    }

    std::span<const std::uint8_t> _font;
    Span _file;
    std::vector<Record> _tables;
    int _glyphCount = 0;
    const std::uint8_t* _loca = nullptr;
    Offset _locaStep = 2;
    // Glyphs whose outlines passed, in room for those of many screens of text: checking a
    // glyph first drawn mid-race allocates nothing.
    SortedTable<int, Glyph> _checked{512};
    std::vector<int> _checking;  // the way down a composite glyph
    // Optional because a Span cannot be made empty by default; set by Run.
    std::optional<Span> _glyf;
    std::unordered_map<int, std::string> _failures;  // glyph: why its outline is refused
    std::vector<std::uint8_t> _flags;                // a simple glyph's, while it is checked
};

}  // namespace

struct TrueTypeChecker::State {
    // Members are initialised in the order they are declared, so checker must stay above facts,
    // whose value comes from running it.
    explicit State(std::span<const std::uint8_t> font) : checker(font), facts(checker.Run()) {}
    Checker checker;
    TrueTypeFacts facts;
};

// A refused font throws from here, so a TrueTypeChecker that exists has passed the table checks.
TrueTypeChecker::TrueTypeChecker(std::span<const std::uint8_t> font)
    : _state(std::make_unique<State>(font)) {}

// Defined here, where State is complete, as unique_ptr needs for deleting it.
TrueTypeChecker::~TrueTypeChecker() = default;

int TrueTypeChecker::GlyphCount() const {
    return _state->facts.glyphCount;
}

void TrueTypeChecker::CheckOutline(int glyph) {
    // The inner checker indexes its glyph list without a test, so the number is held to the range
    // here.
    if (glyph < 0 || glyph >= GlyphCount())
        Refuse("glyph " + std::to_string(glyph) + ": past the glyph count");
    _state->checker.CheckOutline(glyph);
}

}  // namespace Engine
