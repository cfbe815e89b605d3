#include "engine/render/PngFile.h"

#include <stb_image.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"

namespace Engine {
namespace {

// stb_image hands memcpy a null buffer for a first image data chunk of no bytes: harmless in
// practice but undefined. Such chunks carry nothing, so a copy without them is decoded
// instead; empty when there is none (the common case: no copy).
std::vector<std::uint8_t> WithoutEmptyData(std::span<const std::uint8_t> png) {
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
               std::uint32_t(png[at + 2]) << 8 | std::uint32_t(png[at + 3]);
    };
    // Chunks: length, type, data, checksum. An empty data chunk is dropped even when its
    // checksum is cut off; where another chunk is cut short the walk stops and the rest is
    // left as it is, for the decoder to refuse.
    const auto walk = [&](auto&& visit) {
        std::size_t at = 8;
        while (at + 8 <= png.size()) {
            const std::uint64_t end = at + 12 + std::uint64_t(u32(at));
            const bool emptyData =
                u32(at) == 0 && std::equal(png.begin() + at + 4, png.begin() + at + 8, "IDAT");
            if (!emptyData && end > png.size()) break;
            const std::size_t stop =
                static_cast<std::size_t>(std::min<std::uint64_t>(end, png.size()));
            visit(at, stop, emptyData);
            at = stop;
        }
        return at;
    };
    bool any = false;
    walk([&](std::size_t, std::size_t, bool empty) { any = any || empty; });
    if (!any) return {};
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    const std::size_t rest = walk([&](std::size_t at, std::size_t end, bool empty) {
        if (!empty) out.insert(out.end(), png.begin() + at, png.begin() + end);
    });
    out.insert(out.end(), png.begin() + rest, png.end());
    return out;
}

}  // namespace

Image DecodePng(std::span<const std::uint8_t> bytes, const std::string& label) {
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error(Printable(label) + ": " + why);
    };
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        fail("too large to be a picture");
    // The size from the header chunk, which a PNG file must start with; read here so that
    // the message can say what was asked for.
    static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
               std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
    };
    if (bytes.size() < 8 || !std::equal(std::begin(Signature), std::end(Signature), bytes.begin()))
        fail("not a PNG picture (PNG is the only format read)");
    if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
        fail("not a PNG picture (cut short before its size)");
    if (u32(16) > std::uint32_t(Limits::ImageSide) || u32(20) > std::uint32_t(Limits::ImageSide))
        fail(std::to_string(u32(16)) + " x " + std::to_string(u32(20)) +
             " pixels, past the limit of " + std::to_string(Limits::ImageSide) +
             " pixels a side for pictures");

    const std::vector<std::uint8_t> copy = WithoutEmptyData(bytes);
    if (!copy.empty()) bytes = copy;
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        const char* reason = stbi_failure_reason();
        fail(std::string("not a PNG picture (") + (reason ? reason : "unknown format") + ")");
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        fail(std::string("cannot be decoded (") + (reason ? reason : "unknown reason") + ")");
    }
    Image image(w, h);
    std::copy(pixels.get(), pixels.get() + image.pixels.size(), image.pixels.begin());
    return image;
}

Image ReadPngFile(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = ReadContentFile(file, Limits::ImageFileBytes, "pictures");
    } catch (const ContentFileError& e) {
        throw std::runtime_error(e.what());
    }
    return DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                     file.string());
}

}  // namespace Engine
