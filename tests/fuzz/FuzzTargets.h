// One entry point per parser that reads outside input, shared by the libFuzzer programs
// (built with TR_FUZZ, see tools/fuzz) and the replay of the regression corpus in the
// ordinary test build, so that a fixed input stays fixed without clang. An entry returns 0;
// a fault shows as a crash, a sanitizer report or a failed check (FuzzCheck aborts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

namespace Fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // the folder of its corpus: tests/fuzz/corpus/NAME
    Entry entry;
};
// Printed by name, so test names are the same on every processor.
inline void PrintTo(const Target& c, std::ostream* os) {
    *os << c.name;
}

int SceneLoader(const std::uint8_t* data, std::size_t size);
int AnimationFile(const std::uint8_t* data, std::size_t size);
int AnimationCurve(const std::uint8_t* data, std::size_t size);
int Wav(const std::uint8_t* data, std::size_t size);
int OggStream(const std::uint8_t* data, std::size_t size);
int PreferenceStore(const std::uint8_t* data, std::size_t size);
int RichText(const std::uint8_t* data, std::size_t size);
int Font(const std::uint8_t* data, std::size_t size);
int Image(const std::uint8_t* data, std::size_t size);
int JsonText(const std::uint8_t* data, std::size_t size);

std::span<const Target> Targets();

// Aborts with the message when `holds` is false: a property every input must keep.
void FuzzCheck(bool holds, const char* what);

}  // namespace Fuzz
