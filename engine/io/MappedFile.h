// A whole file's bytes, read-only, mapped into memory rather than copied, so that only the
// pages the reader touches take memory (a font face reads a few tables of a large file).
// Owns the mapping; the bytes live as long as the object. Where a file cannot be mapped,
// its bytes are read into memory instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Engine {

class MappedFile {
public:
    // Throws std::runtime_error naming the file when it cannot be opened or read.
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {_data, _size}; }
    bool IsMapped() const { return _mapped; }

private:
    const std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
    bool _mapped = false;
    std::vector<std::uint8_t> _copy;  // where mapping failed
};

}  // namespace Engine
