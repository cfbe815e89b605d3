// A full disk for as long as the object lives, for this process and the processes it starts:
// writes to regular files fail part-way (EFBIG, past a file-size limit of `bytes`) as they
// would on a full file system, while files can still be created, opened and renamed. Root is
// bound by it too. Test output to a pipe or a terminal goes on, but not to a file: look while
// it lives, assert after.
//
//     { TestSupport::FullDisk full; EXPECT_THROW(store.Save(), std::runtime_error); }
//     const TestSupport::FullDisk full(2048);
//     RunGame("--trace " + file + ...);  // the trace's writes past 2 KiB fail
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace TestSupport {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 0) {
        if (::getrlimit(RLIMIT_FSIZE, &_saved) != 0)
            throw std::runtime_error("cannot read the file-size limit");
        // Past the limit the kernel also raises SIGXFSZ, which would end the process.
        _savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = _saved;
        small.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
            std::signal(SIGXFSZ, _savedSignal);
            throw std::runtime_error("cannot set the file-size limit");
        }
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _savedSignal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _saved{};
    void (*_savedSignal)(int) = SIG_DFL;
};

}  // namespace TestSupport
