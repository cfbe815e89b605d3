#include "engine/input/PointerScript.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/loop/Time.h"

namespace Engine {
namespace {

using Kind = PointerEvent::Kind;

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Press:
            return "press";
        case Kind::Release:
            return "release";
        case Kind::Move:
            return "move";
    }
    return "move";
}

// The line's words, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& value) {
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && at == end;
}

}  // namespace

std::vector<RecordedEvent> ParsePointerScript(std::string_view text, std::string_view name) {
    std::vector<RecordedEvent> events;
    int number = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        if (words.empty() || words[0].front() == '#') continue;

        const auto fail = [&](const std::string& what) {
            return std::runtime_error(
                fmt::format("{}:{}: {} (expected \"FRAME press|release|move "
                            "X Y\", got \"{}\")",
                            name, number, what, line));
        };
        if (words.size() != 4) throw fail(fmt::format("{} words instead of 4", words.size()));
        RecordedEvent e;
        if (!ParseNumber(words[0], e.frame) || e.frame < 1)
            throw fail("the frame is not a whole number from 1 up");
        if (!events.empty() && e.frame < events.back().frame)
            throw fail(fmt::format("frame {} comes after frame {}", e.frame, events.back().frame));
        if (words[1] == "press")
            e.event.kind = Kind::Press;
        else if (words[1] == "release")
            e.event.kind = Kind::Release;
        else if (words[1] == "move")
            e.event.kind = Kind::Move;
        else
            throw fail("unknown kind \"" + std::string(words[1]) + "\"");
        float x = 0, y = 0;
        if (!ParseNumber(words[2], x) || !ParseNumber(words[3], y) || !std::isfinite(x) ||
            !std::isfinite(y))
            throw fail("the position is not two numbers");
        e.event.position = {x, y};
        events.push_back(e);
    }
    return events;
}

std::vector<RecordedEvent> ReadPointerScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the pointer input file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParsePointerScript(text.str(), file.string());
}

std::string FormatRecordedEvent(const RecordedEvent& e) {
    // "{}" prints the shortest text that reads back as the same float.
    return fmt::format("{} {} {} {}", e.frame, KindName(e.event.kind), e.event.position.x,
                       e.event.position.y);
}

// --- playing back -------------------------------------------------------------------------

PointerReplay::PointerReplay(std::vector<RecordedEvent> events) : _events(std::move(events)) {
    QueueUpTo(1);
}

void PointerReplay::Present() {
    QueueUpTo(Time::FrameCount() + 1);
}

void PointerReplay::QueueUpTo(std::uint64_t frame) {
    while (_next < _events.size() && _events[_next].frame <= frame)
        Input::Queue(_events[_next++].event);
}

// --- recording ----------------------------------------------------------------------------

PointerRecorder::PointerRecorder(const std::filesystem::path& file) {
    _file = std::fopen(file.c_str(), "wb");
    if (!_file)
        throw std::runtime_error("cannot write the pointer input file " + file.string() + ": " +
                                 std::strerror(errno));
    std::fputs("# tangle-race pointer input: frame press|release|move x y\n", _file);
    std::fflush(_file);
}

PointerRecorder::~PointerRecorder() {
    std::fclose(_file);
}

void PointerRecorder::BeforeUpdate() {
    RecordedEvent e{Time::FrameCount(), {Kind::Move, Input::PointerPosition()}};
    if (Input::GetPointerDown())
        e.event.kind = Kind::Press;
    else if (Input::GetPointerUp())
        e.event.kind = Kind::Release;
    else if (!Input::PointerMoved())
        return;
    const std::string line = FormatRecordedEvent(e) + "\n";
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fflush(_file);
    ++_recorded;
}

}  // namespace Engine
