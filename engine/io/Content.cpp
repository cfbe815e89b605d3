#include "engine/io/Content.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;

fs::path DefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc the working folder is the best remaining guess.
    if (ec || exe.empty()) return "content";
    return exe.parent_path() / "content";
}

fs::path& RootStorage() {
    static fs::path root = DefaultRoot();
    return root;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
           name.find("..") == name.npos;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        throw std::runtime_error(fmt::format("cannot read text resource {}", file.string()));
    return text;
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
    return relative.empty() ? Root() : Root() / path;
}

std::optional<std::string> TextResources::Load(std::string_view name) {
    if (!IsPlainName(name)) return std::nullopt;
    const fs::path folder = Content::PathOf("resources");
    const std::string base(name);
    for (const char* extension : std::array{"", ".json", ".txt"}) {
        fs::path file = folder / (base + extension);
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return ReadFile(file);
    }
    return std::nullopt;
}

}  // namespace Engine
