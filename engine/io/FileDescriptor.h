// A POSIX file descriptor closed on every path out, so that a failed read or save leaks
// nothing. Header only: the build-time tools use it through ContentFile.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace Engine {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Hands the descriptor over (to a FILE* or a decoder that closes it).
    int Release() { return std::exchange(_fd, -1); }
    // Closes now and reports the error (0 or errno), which for a written file can be the
    // first sign of a failed write.
    int Close() {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int _fd;
};

}  // namespace Engine
