// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace UtilTests {

// Owns one folder on disk for the lifetime of the object; tests build paths inside it with
// operator/ and pass them to Read and Write.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        const auto name = "tr-util-" + std::to_string(seed()) + "-" + std::to_string(seed());
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the same folder a second time, while the other object may still use it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so a Read that follows sees
        // the whole text.
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path path;
};

}  // namespace UtilTests
