// A full disk for a while, in this process and the processes it starts: writes that would make
// a file longer than `bytes` fail (EFBIG, as ENOSPC would), and the signal that would end the
// writer instead is ignored. Undone when the object goes.
//
//     const TestSupport::FullDisk full(2048);
//     RunGame("--trace " + file + ...);  // the trace's writes past 2 KiB fail
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace TestSupport {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        _signal = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, _saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        ::signal(SIGXFSZ, _signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _saved{};
    sighandler_t _signal{};
};

}  // namespace TestSupport
