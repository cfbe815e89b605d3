/*
 * Starts one Xvfb process for the whole test program and points the environment at it. The first
 * request looks for the program on PATH, forks it, and waits on a pipe for the display number;
 * later requests get the stored outcome, good or bad. A function-local static owns the server, so
 * its destructor stops and reaps the child when statics are destroyed at exit.
 */
#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace TestSupport {
namespace {

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= lets the last entry be looked at too: there end is dirs.size(), so start moves past
    // it and the loop stops.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

std::unique_ptr<XvfbServer>& Instance() {
    static std::unique_ptr<XvfbServer> server;
    return server;
}

}  // namespace

XvfbServer* XvfbServer::Get(std::string& why) {
    // One attempt per process: after a failure, later calls repeat its reason without waiting
    // again.
    static bool tried = false;
    static std::string failure;
    if (tried) {
        why = failure;
        return Instance().get();
    }
    tried = true;
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
        failure = why =
            "Xvfb is not installed (tools/bootstrap installs it): windowed test skipped";
        return nullptr;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        failure = why = "no pipe for Xvfb's display number";
        return nullptr;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(pipeFds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x2560x24",
                "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Xvfb writes the display number it picked once it accepts connections.
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    // The timeout of 10 s applies to each byte. If the child dies, read returns 0 at once, but
    // only because the parent has closed its own copy of the write end.
    while (::poll(&p, 1, 10000) > 0) {
        char c;
        if (::read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(pipeFds[0]);
    if (number.empty()) {
        // After a failed fork pid is -1, and kill(-1) would signal every process the user may
        // signal.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        failure = why = "Xvfb did not start: windowed test skipped";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    auto server = std::unique_ptr<XvfbServer>(new XvfbServer);
    server->_pid = pid;
    server->_display = ":" + number;
    ::setenv("DISPLAY", server->_display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    Instance() = std::move(server);
    return Instance().get();
}

XvfbServer::~XvfbServer() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
}

}  // namespace TestSupport
