// One writer per file across processes: an advisory lock (flock) on "<file>.lock" beside
// the file it guards, so that it survives the guarded file being replaced by a rename.
// Inside a process every holder of the same lock file shares one lock; the last to let go
// removes the lock file. One left behind by a killed process holds nothing and is taken
// over. Not thread-safe: use it from the main thread.
#pragma once

#include <filesystem>

namespace Engine {

class FileLock {
public:
    enum class State {
        None,    // not tried, or let go
        Held,    // this process holds it
        Busy,    // another process holds it
        Failed,  // the lock file cannot be made or locked (Error() says why)
    };

    FileLock() = default;
    // Tries once, without waiting. The folder of `file` must exist.
    static FileLock TryLock(const std::filesystem::path& file);
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State GetState() const { return _state; }
    bool IsHeld() const { return _state == State::Held; }
    int Error() const { return _error; }  // errno when Failed
    // Lets go now (the lock file goes with the process's last holder).
    void Release();

    // Where the lock of `file` lives.
    static std::filesystem::path LockFileOf(const std::filesystem::path& file);

private:
    State _state = State::None;
    int _error = 0;
    int _slot = -1;  // the process's shared lock, while held
};

}  // namespace Engine
