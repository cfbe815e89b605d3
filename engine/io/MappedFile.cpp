#include "engine/io/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Engine {

MappedFile::MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(file.string() + " cannot be opened: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw std::runtime_error(file.string() + " is not a readable file");
    }
    _size = static_cast<std::size_t>(info.st_size);
    if (_size > 0) {
        void* map = ::mmap(nullptr, _size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            _data = static_cast<const std::uint8_t*>(map);
            _mapped = true;
        }
    }
    ::close(fd);
    if (_mapped || _size == 0) return;
    std::ifstream in(file, std::ios::binary);
    _copy.resize(_size);
    if (!in.read(reinterpret_cast<char*>(_copy.data()), static_cast<std::streamsize>(_size)))
        throw std::runtime_error(file.string() + " cannot be read");
    _data = _copy.data();
}

MappedFile::~MappedFile() {
    if (_mapped) ::munmap(const_cast<std::uint8_t*>(_data), _size);
}

}  // namespace Engine
