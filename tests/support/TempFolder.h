// The one temporary-folder helper of the tests and benchmarks: a fresh folder under the
// system's temporary folder, removed with everything in it when the object goes, and small
// file helpers for code that looks at bytes on disk. The test programs point the system's
// temporary folder at a root of their own and check it is empty after each test
// (support/TestMain.cpp), so a file that escapes removal fails the test that left it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace TestSupport {

class TempFolder {
public:
    // `label` starts the folder's name, to tell in a listing who made it.
    explicit TempFolder(std::string_view label = "tr") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(label) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path = pattern;
    }
    ~TempFolder() { RemoveAll(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path operator/(std::string_view name) const { return path / name; }

    // Removes a tree, making read-only folders (some tests make them) writable first.
    static void RemoveAll(const std::filesystem::path& root) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::exists(root, ec)) return;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    std::filesystem::path path;
};

// Writes `bytes` to `file`, making its folders; throws when the file cannot be written.
inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.good()) throw std::runtime_error("cannot write " + file.string());
}

// The bytes of `file`, empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names of the entries of a folder, sorted.
inline std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace TestSupport
