/*
 * Checks output paths and writes whole files through POSIX calls, with failures of opening and
 * writing turned into one form of exception. OutputPathProblem and IsSameFile only look at paths,
 * and what they find can change before the file is opened, so OpenOutputFile checks again on the
 * open descriptor. WriteOutputFile chains OpenOutputFile, WriteAll and the close. WriteAll returns
 * an errno instead of throwing, which lets its caller close and remove the file before reporting.
 */
#include "engine/io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/io/ContentFile.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a regular file";
}

[[noreturn]] void Fail(const fs::path& file, std::string_view kind, const std::string& why) {
    throw std::runtime_error("cannot write the " + std::string(kind) + " file " +
                             Printable(file.string()) + ": " + why);
}

fs::path Normal(const fs::path& file) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) full = fs::absolute(file, ec).lexically_normal();
    return full;
}

}  // namespace

std::optional<std::string> OutputPathProblem(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) return std::nullopt;
        return WhatItIs(info.st_mode) + ", not a regular file";
    }
    if (errno != ENOENT) return std::string("cannot be looked at (") + std::strerror(errno) + ")";
    // A bare name such as "trace.json" has an empty parent path; made absolute first, it gives the
    // working folder.
    const fs::path folder = Normal(file).parent_path();
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "is in a folder that does not exist (" + Printable(folder.string()) + ")";
    return std::nullopt;
}

bool IsSameFile(const fs::path& a, const fs::path& b) {
    struct stat first {
    }, second{};
    // Hard links to one file count as the same. If either stat fails, the paths are compared
    // instead.
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return Normal(a) == Normal(b);
}

FileDescriptor OpenOutputFile(const fs::path& file, std::string_view kind) {
    // Not O_TRUNC: the file is emptied only once it is known to be a regular file.
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    // O_NONBLOCK makes a FIFO without a reader fail here with ENXIO instead of waiting for one.
    if (fd.Get() < 0) Fail(file, kind, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail(file, kind, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) Fail(file, kind, WhatItIs(info.st_mode) + ", not a regular file");
    // From here the old contents are gone, so a later failure cannot bring them back.
    if (::ftruncate(fd.Get(), 0) != 0) Fail(file, kind, std::strerror(errno));
    return fd;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Zero bytes written would repeat this loop without progress, so it ends as an I/O error.
        if (wrote == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

void WriteOutputFile(const fs::path& file, std::string_view kind, std::string_view bytes) {
    FileDescriptor fd = OpenOutputFile(file, kind);
    int error = WriteAll(fd.Get(), bytes);
    // The file is closed even after a failed write, but the first error wins: ENOSPC from the
    // write is kept whatever the close returns.
    if (const int closing = fd.Close(); !error) error = closing;
    if (!error) return;
    // A cut file would pass for the whole one (a PNG missing its lower rows).
    ::unlink(file.c_str());
    Fail(file, kind, std::strerror(error));
}

}  // namespace Engine
