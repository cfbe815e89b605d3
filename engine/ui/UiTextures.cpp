/*
 * Loads PNG textures by content path into a cache that lasts as long as the process, draws a disc
 * texture in code on first use, and reads texture references from JSON. Load reports each failure
 * it detects as a runtime_error that starts with the texture's name, and the field codec passes
 * that text on as a FieldError. Failed loads are not cached, so the next request tries again.
 */
#include "engine/ui/UiTextures.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/io/Content.h"
#include "engine/io/ContentFile.h"
#include "engine/render/Image.h"
#include "engine/render/PngFile.h"

namespace Engine {
namespace {

std::map<std::string, std::shared_ptr<const Texture>, std::less<>>& Cache() {
    // Built on first call. The transparent std::less<> lets find take a string_view without making
    // a string.
    static std::map<std::string, std::shared_ptr<const Texture>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Texture> UiTextures::Load(std::string_view path) {
    auto& cache = Cache();
    // Entries are added only after all the checks below, so a hit needs none of them.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string name = "texture \"" + Printable(path) + "\"";
    if (!IsContentName(path, true))
        throw std::runtime_error(name + ": not a path below the content folder");
    const std::filesystem::path file = Content::PathOf(path);
    bool found = false;
    try {
        found = IsRegularFile(file);
    } catch (const ContentFileError& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
    if (!found) throw std::runtime_error(name + ": no file " + file.string());
    // The name check saw only the text; a well-formed path can still lead out through a link.
    if (!Content::IsWithin(Content::Root(), file))
        throw std::runtime_error(name + ": " + file.string() + " links outside the content folder");
    std::shared_ptr<const Texture> texture;
    try {
        texture = std::make_shared<const Texture>(ReadPngFile(file));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(name + " cannot be read: " + e.what());
    }
    cache.emplace(std::string(path), texture);
    return texture;
}

const Texture& UiTextures::Disc() {
    // The language runs this initializer once, even when threads race for the first call.
    static const std::unique_ptr<Texture> disc = [] {
        constexpr int Size = 128;
        auto t = std::make_unique<Texture>(Size, Size, TextureFormat::Alpha8);
        auto pixels = t->Pixels();
        const float radius = Size * 0.5f;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Coverage of the pixel by the disc, from its centre's distance to the edge.
                const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
                // Positive inside, negative outside. A pixel centre on the edge gets coverage 0.5
                // and the value 128; half a pixel further in gives 255, half a pixel further out
                // 0.
                const float edge = radius - std::sqrt(dx * dx + dy * dy);
                const float coverage = std::clamp(edge + 0.5f, 0.0f, 1.0f);
                pixels[static_cast<std::size_t>(y) * Size + x] =
                    static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
            }
        t->MarkChanged();
        return t;
    }();
    return *disc;
}

void FieldCodec<TextureRef>::Read(const nlohmann::json& j, TextureRef& out, FieldReader&) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) ThrowExpected("a texture path such as \"textures/panel.png\", or null", j);
    const std::string path = j.get<std::string>();
    try {
        // The new value is complete before it is assigned, so when Load throws, out keeps its old
        // one.
        out = {path, UiTextures::Load(path)};
    } catch (const std::runtime_error& e) {
        throw FieldError(e.what());
    }
}

}  // namespace Engine
