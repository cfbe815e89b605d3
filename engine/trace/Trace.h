// The trace: one JSON line per event that matters to someone reading back a run (state
// changes, stops, moves, payouts, sounds, saves), each stamped with the frame number and the
// game time, written to one file chosen at start (--trace). Off by default; when off, a
// call costs one test of a flag. Process-wide, main thread only.
//
// Headless runs with the same seed and input write the same bytes: only frame-clock values
// are stamped, and numbers are printed with a fixed precision.
//
//     Engine::Trace::Open("run.jsonl");
//     Engine::Trace::Write("payout", {{"rank", 0}, {"money", 300}});
//     // {"frame":1234,"time":41.133333,"event":"payout","rank":0,"money":300}
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

namespace Engine {

class Trace {
public:
    // A field's value: whole numbers, real numbers (4 decimals), flags, texts, positions.
    using Value = std::variant<std::int64_t, double, bool, std::string_view, glm::vec3>;
    struct Field {
        Field(std::string_view n, int v) : name(n), value(std::int64_t{v}) {}
        Field(std::string_view n, std::int64_t v) : name(n), value(v) {}
        Field(std::string_view n, std::uint64_t v) : name(n), value(static_cast<std::int64_t>(v)) {}
        Field(std::string_view n, float v) : name(n), value(double{v}) {}
        Field(std::string_view n, double v) : name(n), value(v) {}
        Field(std::string_view n, bool v) : name(n), value(v) {}
        Field(std::string_view n, std::string_view v) : name(n), value(v) {}
        Field(std::string_view n, const char* v) : name(n), value(std::string_view(v)) {}
        Field(std::string_view n, glm::vec3 v) : name(n), value(v) {}
        std::string_view name;
        Value value;
    };

    // --- the file ---------------------------------------------------------------------------
    // Starts tracing into `file`, replacing its contents (and closing a trace already open):
    // a new file or a regular one (engine/io/OutputFile.h). Throws std::runtime_error naming
    // the file when it cannot be written.
    static void Open(const std::filesystem::path& file);
    // Stops tracing; the file keeps what was written. Returns why the trace is incomplete (a
    // write or the close failed, a full disk), naming the file; none when nothing failed or
    // no trace was open.
    static std::optional<std::string> Close();
    static bool IsOn() { return _fd >= 0; }
    // A write failed: tracing has stopped, and Close says why.
    static bool HasFailed() { return _failure.has_value(); }

    // --- events -----------------------------------------------------------------------------
    // One line: frame, game time, the event's name, then the fields in the order given.
    // Each line reaches the operating system before the call returns, so a killed process
    // leaves every event it reported. Does nothing when tracing is off.
    static void Write(std::string_view event, std::initializer_list<Field> fields = {}) {
        if (_fd >= 0) WriteLine(event, fields);
    }

private:
    static void WriteLine(std::string_view event, std::initializer_list<Field> fields);
    static void Fail(int error);
    static inline int _fd = -1;
    static inline std::string _name;
    static inline std::optional<std::string> _failure;
};

}  // namespace Engine
