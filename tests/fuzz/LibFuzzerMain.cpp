// The libFuzzer entry of one target; TR_FUZZ_ENTRY names it (tests/fuzz/CMakeLists.txt).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Fuzz::TR_FUZZ_ENTRY(data, size);
}
