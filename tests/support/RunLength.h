// How long the long tests run: a count from the environment, so that tools/ can run them
// for hundreds of races or kills and emulated runs can keep them short.
#pragma once

#include <cstdlib>

namespace TestSupport {

// The positive whole number in environment variable `name`, else `fallback`.
inline int RunLength(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    const int n = std::atoi(text);
    return n > 0 ? n : fallback;
}

}  // namespace TestSupport
