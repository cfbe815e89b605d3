// A scope for calls into SDL, EGL and the GL driver whose own allocations they never free
// (D-Bus connections, driver state kept until the library unloads). In sanitized builds the
// leak checker ignores what this thread allocates inside the scope; elsewhere it is empty.
// Our own allocations never belong inside one.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TR_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TR_LEAK_CHECKER 1
#endif
#endif

#ifdef TR_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {

class ForeignAllocations {
public:
#ifdef TR_LEAK_CHECKER
    ForeignAllocations() {
        __lsan_disable();
    }
    ~ForeignAllocations() {
        __lsan_enable();
    }
#else
    // Not defaulted, so that compilers see a scope object, not an unused variable.
    ForeignAllocations() {}
    ~ForeignAllocations() {}
#endif
    ForeignAllocations(const ForeignAllocations&) = delete;
    ForeignAllocations& operator=(const ForeignAllocations&) = delete;
};

}  // namespace Engine
