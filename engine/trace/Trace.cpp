/*
 * Formats events as JSON lines and writes them to one file descriptor held in static state.
 * WriteLine builds the whole line in memory, with Text quoting the names and strings and
 * ValueWriter printing each field by its type, then hands it to WriteAll. A failing write or close
 * goes to Fail, which ends tracing and keeps the reason until Close returns it. Open calls Close
 * first, so at most one trace is open at a time.
 */
#include "engine/trace/Trace.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/ContentFile.h"
#include "engine/io/OutputFile.h"

namespace Engine {
namespace {

using Buffer = fmt::memory_buffer;

void Text(Buffer& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"':
                fmt::format_to(std::back_inserter(out), "\\\"");
                break;
            case '\\':
                fmt::format_to(std::back_inserter(out), "\\\\");
                break;
            case '\n':
                fmt::format_to(std::back_inserter(out), "\\n");
                break;
            case '\t':
                fmt::format_to(std::back_inserter(out), "\\t");
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative there and pass for a control character. Bytes from 0x80 up go out
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
                else
                    out.push_back(c);
        }
    }
    out.push_back('"');
}

// JSON has no infinities or NaN; a reader meets null instead.
void Number(Buffer& out, double v) {
    if (!std::isfinite(v)) {
        fmt::format_to(std::back_inserter(out), "null");
        return;
    }
    if (std::abs(v) < 0.00005) v = 0.0;  // no "-0.0000" for what rounds to zero from below
    fmt::format_to(std::back_inserter(out), "{:.4f}", v);
}

struct ValueWriter {
    Buffer& out;
    void operator()(std::int64_t v) const { fmt::format_to(std::back_inserter(out), "{}", v); }
    void operator()(double v) const { Number(out, v); }
    void operator()(bool v) const {
        fmt::format_to(std::back_inserter(out), "{}", v ? "true" : "false");
    }
    void operator()(std::string_view v) const { Text(out, v); }
    void operator()(glm::vec3 v) const {
        out.push_back('[');
        Number(out, v.x);
        out.push_back(',');
        Number(out, v.y);
        out.push_back(',');
        Number(out, v.z);
        out.push_back(']');
    }
};

}  // namespace

void Trace::Open(const std::filesystem::path& file) {
    // This also clears a failure kept from an earlier trace. _fd is -1 afterwards, so tracing
    // stays off if OpenOutputFile throws.
    Close();
    _fd = OpenOutputFile(file, "trace").Release();
    _name = file.string();
}

std::optional<std::string> Trace::Close() {
    // _fd is reset before the result of the close is known, so Fail finds -1 and does not close
    // the descriptor a second time.
    if (_fd >= 0 && ::close(std::exchange(_fd, -1)) != 0) Fail(errno);
    return std::exchange(_failure, std::nullopt);
}

// The first failure is the one to report; the trace stops there, as a gap in it would mislead.
void Trace::Fail(int error) {
    if (_fd >= 0) ::close(std::exchange(_fd, -1));
    if (!_failure)
        _failure = "cannot write the trace file " + Printable(_name) + ": " + std::strerror(error);
}

void Trace::WriteLine(std::string_view event, std::initializer_list<Field> fields) {
    const World* world = World::TryCurrent();
    // Events written while there is no world are kept too, stamped with frame 0 and time 0.
    const std::uint64_t frame = world ? world->Clock().frameCount : 0;
    const double time = world ? world->Clock().gameTime : 0.0;
    Buffer out;
    fmt::format_to(std::back_inserter(out), "{{\"frame\":{},\"time\":{:.6f},\"event\":", frame,
                   time);
    Text(out, event);
    for (const Field& f : fields) {
        out.push_back(',');
        Text(out, f.name);
        out.push_back(':');
        std::visit(ValueWriter{out}, f.value);
    }
    out.push_back('}');
    out.push_back('\n');
    // The line goes out together with its newline; a result other than 0 is the error number that
    // Fail turns into text.
    if (const int error = WriteAll(_fd, std::string_view(out.data(), out.size()))) Fail(error);
}

}  // namespace Engine
