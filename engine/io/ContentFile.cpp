/*
 * Reads a content file whole: it opens the path, judges the open descriptor, then loops over read
 * until the end. ReadContentFile leaves the type and size checks to OpenContentFile, and failures
 * of either are thrown as ContentFileError. The limit is applied twice, to the size the system
 * reports and to the bytes gathered. The helpers for names and message text touch no file.
 */
#include "engine/io/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/io/FileDescriptor.h"

namespace Engine {
namespace {

std::string SizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t MiB = 1024 * 1024;
    // Only whole multiples are shortened: 16777216 gives "16 MiB", while 1048577 stays "1048577
    // bytes".
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw ContentFileError(file.string(), why);
}

[[noreturn]] void TooBig(const std::filesystem::path& file, std::uintmax_t size,
                         std::uintmax_t limit, std::string_view kind) {
    Fail(file, std::to_string(size) + " bytes, past the limit of " + SizeText(limit) + " for " +
                   std::string(kind));
}

}  // namespace

ContentFileError::ContentFileError(const std::string& file, const std::string& reason)
    : std::runtime_error(Printable(file) + ": " + reason), _reason(reason) {}

FileDescriptor OpenContentFile(const std::filesystem::path& file, std::uintmax_t limit,
                               std::string_view kind, std::uintmax_t& size) {
    // Non-blocking, so that opening a pipe returns at once instead of waiting for a writer.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        // Kept at once, since building the message strings may change errno.
        const int error = errno;
        if (error == ENOENT) Fail(file, "not found");
        Fail(file, std::string("cannot be opened (") + std::strerror(error) + ")");
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0)
        Fail(file, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (S_ISDIR(info.st_mode)) Fail(file, "is a folder, not a file");
    if (!S_ISREG(info.st_mode)) Fail(file, "is not a regular file (a device, pipe or socket)");
    size = static_cast<std::uintmax_t>(info.st_size);
    if (size > limit) TooBig(file, size, limit, kind);
    return fd;
}

std::string ReadContentFile(const std::filesystem::path& file, std::uintmax_t limit,
                            std::string_view kind) {
    std::uintmax_t size = 0;
    const FileDescriptor fd = OpenContentFile(file, limit, kind, size);
    std::string bytes;
    // The size has passed the limit check by now, so this reserves at most limit bytes.
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(file, std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Tested after each block, so the text exceeds the limit by at most one buffer before the
        // throw.
        if (bytes.size() > limit) TooBig(file, bytes.size(), limit, kind);  // it grew meanwhile
    }
    return bytes;
}

bool IsRegularFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // These two errors mean absence, and status then holds a type that is not a regular file, so
    // the result is false.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        Fail(file, "cannot be looked at (" + ec.message() + ")");
    return std::filesystem::is_regular_file(status);
}

bool IsContentName(std::string_view name, bool folders) {
    if (name.empty() || name.front() == '/' || name.find('\\') != name.npos) return false;
    if (!folders && name.find('/') != name.npos) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // Compares whole parts between slashes: "a/../b" is refused, but "a/..b" passes.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        if (name.substr(start, end - start) == "..") return false;
        if (end == name.npos) return true;
        start = end + 1;
    }
}

std::string Printable(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, because where char is signed the bytes of UTF-8 text from 0x80 up would be
        // negative and be escaped as control characters. A line break, 0x0A, becomes \x0A.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string QuotedPrefix(std::string_view text, std::size_t prefix) {
    // Appended in place: GCC 12 at -O3 warns (-Wrestrict) on "\"" + std::string.
    std::string out = "\"";
    // Cut before escaping, so the prefix counts bytes of the source: 40 control characters print
    // as 160.
    out += Printable(text.substr(0, prefix));
    out += '"';
    if (text.size() > prefix) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace Engine
