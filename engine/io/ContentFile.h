// Reading content files whole, within a size limit. Only regular files are read: a folder, a
// device such as /dev/zero or a pipe is refused before any byte is read, so a path can never
// make a loader block or read for ever. Standard library and POSIX only (the build-time tools
// use it too).
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/io/FileDescriptor.h"

namespace Engine {

// Why a content file could not be read: the message is "FILE: REASON".
class ContentFileError : public std::runtime_error {
public:
    ContentFileError(const std::string& file, const std::string& reason);
    // "not found", "is a folder, not a file", "cannot be opened (Permission denied)", ...
    const std::string& Reason() const { return _reason; }

private:
    std::string _reason;
};

// The bytes of a regular file of at most `limit` bytes. `kind` names the files the limit is
// for in the message ("scene and template files"). Throws ContentFileError: not found, cannot
// be opened (with the system's reason, such as a permission error), not a regular file, past
// the limit, or a read error.
std::string ReadContentFile(const std::filesystem::path& file, std::uintmax_t limit,
                            std::string_view kind);
// The same file opened for reading, after the same checks (the same errors); `size` is set
// to its size.
FileDescriptor OpenContentFile(const std::filesystem::path& file, std::uintmax_t limit,
                               std::string_view kind, std::uintmax_t& size);

// True when a regular file is at the path, false when nothing is (or something else, such as
// a folder). Throws ContentFileError when the path cannot be looked at (a folder on the way
// without permission, a link loop): that is no absence, and must not read as one.
bool IsRegularFile(const std::filesystem::path& file);

// True for a name that can only reach a file below the folder it is looked up in: not empty,
// not absolute, no ".." part, no "\" and no control character (a NUL would cut the path);
// with `folders` false, no "/" either. Symbolic links are a separate matter (Content::IsWithin).
bool IsContentName(std::string_view name, bool folders);

// A text made safe to print in one line of a message: control characters (a NUL, a line
// break, an escape) become \xNN, so a name holding one neither cuts nor forges the message.
std::string Printable(std::string_view text);
// The text in quotes for a message, Printable, cut to its first `prefix` bytes (a note of the
// whole size follows), so that a huge line or flag value cannot flood a message.
std::string QuotedPrefix(std::string_view text, std::size_t prefix = 40);

}  // namespace Engine
