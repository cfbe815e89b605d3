/*
 * Resolves content paths against one process-wide root and loads named text resources below it.
 * Load checks the form of the name, tries the extensions in turn, and checks where links lead only
 * for the first regular file found, just before reading it. Errors from the file layer are
 * rethrown with text saying that a text resource failed.
 */
#include "engine/io/Content.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

fs::path DefaultRoot() {
    std::error_code ec;
    // On Linux this link names the running executable, so the default root does not depend on the
    // working folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc the working folder is the best remaining guess.
    if (ec || exe.empty()) return "content";
    return exe.parent_path() / "content";
}

fs::path& RootStorage() {
    static fs::path root = DefaultRoot();
    return root;
}

std::string ReadFile(const fs::path& folder, const fs::path& file) {
    if (!Content::IsWithin(folder, file))
        throw std::runtime_error(fmt::format("cannot read text resource {}: it links outside {}",
                                             Printable(file.string()), folder.string()));
    try {
        return ReadContentFile(file, Limits::ContentFileBytes, "text resources");
    } catch (const ContentFileError& e) {
        throw std::runtime_error(fmt::format("cannot read text resource {}", e.what()));
    }
}

}  // namespace

void Content::SetRoot(std::filesystem::path root) {
    RootStorage() = root.empty() ? DefaultRoot() : std::move(root);
}

const std::filesystem::path& Content::Root() {
    return RootStorage();
}

std::filesystem::path Content::PathOf(std::string_view relative) {
    fs::path path(relative);
    if (path.is_absolute()) return path;
    // Joining an empty path would add a trailing separator to the root.
    return relative.empty() ? Root() : Root() / path;
}

bool Content::IsWithin(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code ec;
    // canonical fails on a path that does not exist, so a missing folder or file counts as not
    // within.
    const fs::path base = fs::canonical(folder, ec);
    if (ec) return false;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    // Compares whole path parts, not characters, so /a/content2 is not inside /a/content.
    // Something must remain after the folder's parts, so the folder is not within itself.
    const auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return b == base.end() && r != real.end();
}

std::optional<std::string> TextResources::Load(std::string_view name) {
    if (!IsContentName(name, false)) return std::nullopt;
    const fs::path folder = Content::PathOf("resources");
    const std::string base(name);
    for (const char* extension : std::array{"", ".json", ".txt"}) {
        fs::path file = folder / (base + extension);
        bool found = false;
        try {
            // A failed lookup ends the search with an error instead of falling through to the next
            // extension.
            found = IsRegularFile(file);
        } catch (const ContentFileError& e) {
            throw std::runtime_error(fmt::format("cannot read text resource {}", e.what()));
        }
        if (found) return ReadFile(folder, file);
    }
    return std::nullopt;
}

}  // namespace Engine
