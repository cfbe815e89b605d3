// A whole file's bytes, read-only, mapped into memory rather than copied, so that only the
// pages the reader touches take memory (a font face reads a few tables of a large file).
// Owns the mapping; the bytes live as long as the object. Where a file cannot be mapped,
// its bytes are read into memory instead. Content files only: the same checks and limits as
// ReadContentFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

class MappedFile {
public:
    // A regular file of at most `limit` bytes (`kind` names such files in messages). Throws
    // ContentFileError as ReadContentFile.
    MappedFile(const std::filesystem::path& file, std::uintmax_t limit, std::string_view kind);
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
