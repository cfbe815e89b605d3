/*
 * Opens and checks a content file, then presents its bytes through one pointer and size, taken
 * from a read-only mapping or, where mmap fails, from a buffer filled with pread; the destructor
 * unmaps in the first case and leaves the second to the vector.
 */
#include "engine/io/MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/io/ContentFile.h"

namespace Engine {

MappedFile::MappedFile(const std::filesystem::path& file, std::uintmax_t limit,
                       std::string_view kind) {
    std::uintmax_t size = 0;
    const FileDescriptor fd = OpenContentFile(file, limit, kind, size);
    _size = static_cast<std::size_t>(size);
    // mmap refuses a length of zero, so an empty file ends here as an empty span.
    if (_size == 0) return;
    // A mapping stays valid after its descriptor is closed, which happens when the constructor
    // returns.
    void* map = ::mmap(nullptr, _size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
    if (map != MAP_FAILED) {
        _data = static_cast<const std::uint8_t*>(map);
        _mapped = true;
        return;
    }
    _copy.resize(_size);
    for (std::size_t at = 0; at < _size;) {
        const ssize_t got = ::pread(fd.Get(), _copy.data() + at, _size - at, off_t(at));
        if (got < 0 && errno == EINTR) continue;
        // Zero means end of file before _size bytes arrived: the file shrank after its size was
        // taken.
        if (got <= 0)
            throw ContentFileError(file.string(), got < 0 ? std::string("cannot be read (") +
                                                                std::strerror(errno) + ")"
                                                          : "cut short while being read");
        at += static_cast<std::size_t>(got);
    }
    _data = _copy.data();
}

MappedFile::~MappedFile() {
    if (_mapped) ::munmap(const_cast<std::uint8_t*>(_data), _size);
}

}  // namespace Engine
