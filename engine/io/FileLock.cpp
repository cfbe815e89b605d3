#include "engine/io/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>

namespace Engine {
namespace {

// A lock this process holds, shared by every FileLock of the same lock file: flock is per
// open file, so a second open in the same process would otherwise lock itself out. A forked
// child inherits the table but is another process: it shares no slot of its parent's.
struct Slot {
    pid_t process;
    dev_t device;
    ino_t inode;
    int fd;
    int holders;
    std::filesystem::path lockFile;
};

// Never destroyed: a store that is still open when the process ends lets go after the
// destruction of statics made before it.
std::map<int, Slot>& Slots() {
    static auto* slots = new std::map<int, Slot>;
    return *slots;
}

int FindSlot(const struct stat& info) {
    for (const auto& [id, slot] : Slots())
        if (slot.process == ::getpid() && slot.device == info.st_dev && slot.inode == info.st_ino)
            return id;
    return -1;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Errors that say this file system keeps no locks (some network and in-memory ones): there
// is no second writer to keep out that the system would tell us about, so saving goes on.
bool LockingUnsupported(int error) {
    return error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL ||
           error == ENOLCK;
}

}  // namespace

std::filesystem::path FileLock::LockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

FileLock FileLock::TryLock(const std::filesystem::path& file) {
    FileLock lock;
    const std::filesystem::path path = LockFileOf(file);
    const auto fail = [&](State state, int error) {
        lock._state = state;
        lock._error = error;
        return std::move(lock);
    };
    // A holder that lets go removes the lock file, possibly between our open and our lock:
    // then the file we locked is no longer the one at the path, and we try again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) return fail(State::Failed, errno);
        struct stat info {};
        // Only a file: a pipe or a device at this path is somebody else's.
        const int error = ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
        if (error) {
            ::close(fd);
            return fail(State::Failed, error);
        }
        if (const int id = FindSlot(info); id >= 0) {
            ::close(fd);
            ++Slots()[id].holders;
            lock._state = State::Held;
            lock._slot = id;
            return lock;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            if (!LockingUnsupported(lockError)) {
                ::close(fd);
                return fail(lockError == EWOULDBLOCK ? State::Busy : State::Failed, lockError);
            }
        }
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || !SameFile(info, now)) {
            ::close(fd);
            continue;
        }
        static int nextId = 0;
        lock._slot = nextId++;
        Slots()[lock._slot] = Slot{::getpid(), info.st_dev, info.st_ino, fd, 1, path};
        lock._state = State::Held;
        return lock;
    }
    return fail(State::Failed, EAGAIN);
}

FileLock::FileLock(FileLock&& other) noexcept
    : _state(std::exchange(other._state, State::None)),
      _error(other._error),
      _slot(std::exchange(other._slot, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        _state = std::exchange(other._state, State::None);
        _error = other._error;
        _slot = std::exchange(other._slot, -1);
    }
    return *this;
}

void FileLock::Release() {
    if (_slot >= 0) {
        auto it = Slots().find(_slot);
        if (it != Slots().end() && --it->second.holders == 0) {
            // Removed while still locked, so that nobody can lock this file and then find
            // another at the path without noticing; a forked child leaves its parent's alone.
            if (it->second.process == ::getpid()) ::unlink(it->second.lockFile.c_str());
            ::close(it->second.fd);
            Slots().erase(it);
        }
    }
    _slot = -1;
    _state = State::None;
}

}  // namespace Engine
