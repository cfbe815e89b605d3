// A private X server for windowed tests: started on a free display the first time a test
// asks for it, stopped when the test program ends. Sets DISPLAY and SDL_VIDEODRIVER=x11
// (with an unreachable server SDL would quietly draw off screen instead).
#pragma once

#include <string>

namespace TestSupport {

class XvfbServer {
public:
    // The running server, started on first use with a screen of 1280 x 2560. Returns
    // nullptr, with the reason in `why`, when Xvfb is missing or does not start.
    static XvfbServer* Get(std::string& why);

    const std::string& DisplayName() const { return _display; }

    ~XvfbServer();

private:
    XvfbServer() = default;
    int _pid = -1;
    std::string _display;
};

}  // namespace TestSupport

// Skips the current test, with the reason, when no X server can be had.
#define TR_REQUIRE_XVFB()                                                \
    do {                                                                 \
        std::string why_;                                                \
        if (!::TestSupport::XvfbServer::Get(why_)) GTEST_SKIP() << why_; \
    } while (false)
