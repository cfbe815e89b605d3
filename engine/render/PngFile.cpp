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

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

// Walks the chunks (length, type, data, checksum) up to the end chunk, refusing one that runs
// past the end of the file: the decoder reserves what a chunk's length announces, up to
// gigabytes, before it finds the bytes missing. It also hands memcpy a null buffer for an
// empty first image data chunk (harmless in practice but undefined); such chunks carry
// nothing, so when there is one a copy without them is returned to be decoded instead, else
// an empty list (the common case: no copy). `fail` throws.
template <class Fail>
std::vector<std::uint8_t> CheckChunks(std::span<const std::uint8_t> png, const Fail& fail) {
    const auto isType = [&](std::size_t at, const char* type) {
        return std::equal(png.begin() + at + 4, png.begin() + at + 8, type);
    };
    std::vector<std::size_t> starts;  // of every chunk, and where the walk ended
    bool emptyData = false;
    std::size_t at = 8;
    for (; at + 8 <= png.size();) {
        const std::uint64_t end = at + 12 + std::uint64_t(U32(png, at));
        if (end > png.size())
            fail("a chunk of " + std::to_string(U32(png, at)) +
                 " bytes runs past the end of the file");
        starts.push_back(at);
        emptyData = emptyData || (U32(png, at) == 0 && isType(at, "IDAT"));
        const bool last = isType(at, "IEND");
        at = static_cast<std::size_t>(end);
        if (last) break;
    }
    if (!emptyData) return {};
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t from = starts[i];
        const std::size_t to = i + 1 < starts.size() ? starts[i + 1] : at;
        if (U32(png, from) == 0 && isType(from, "IDAT")) continue;
        out.insert(out.end(), png.begin() + from, png.begin() + to);
    }
    out.insert(out.end(), png.begin() + at, png.end());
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
    if (bytes.size() < 8 || !std::equal(std::begin(Signature), std::end(Signature), bytes.begin()))
        fail("not a PNG picture (PNG is the only format read)");
    if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
        fail("not a PNG picture (cut short before its size)");
    if (U32(bytes, 16) > std::uint32_t(Limits::ImageSide) ||
        U32(bytes, 20) > std::uint32_t(Limits::ImageSide))
        fail(std::to_string(U32(bytes, 16)) + " x " + std::to_string(U32(bytes, 20)) +
             " pixels, past the limit of " + std::to_string(Limits::ImageSide) +
             " pixels a side for pictures");

    const std::vector<std::uint8_t> copy = CheckChunks(bytes, fail);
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
