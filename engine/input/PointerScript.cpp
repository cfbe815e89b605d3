/*
 * Turns pointer input into lines of text and back, and connects both directions to the frame loop.
 * Parsing builds a script of seed, steps and events in one pass and throws at the first bad line.
 * PointerReplay walks the events with an index that only moves forward, feeding the shared Input
 * queue one frame ahead. PointerRecorder goes the other way, reading Input and Time before each
 * update and writing through the same formatters whose output the parser accepts.
 */
#include "engine/input/PointerScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/OutputFile.h"
#include "engine/loop/Time.h"

namespace Engine {
namespace {

using Kind = PointerEvent::Kind;

// These words must stay the ones ParsePointerScript compares against, or recordings could not be
// read back.
std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Press:
            return "press";
        case Kind::Release:
            return "release";
        case Kind::Move:
            return "move";
    }
    // Reached only by a value outside the enumerators.
    return "move";
}

// The line's words, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
    // The views point into the caller's text, so they must not outlive it.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Trailing blanks leave i and j both at the end; the test keeps an empty word out, so
        // callers may use front() on any word.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be the number: "12x" stops before the x and fails, as do a leading plus sign
// and a value too large for T. For floats from_chars also accepts "inf" and "nan", so callers test
// std::isfinite themselves.
template <class T>
bool ParseNumber(std::string_view word, T& value) {
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && at == end;
}

}  // namespace

PointerScript ParsePointerScript(std::string_view text, std::string_view name) {
    PointerScript script;
    std::uint64_t lastFrame = 0;
    int number = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Counted before anything is skipped, so errors give the true line number past blank lines
        // and comments.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto fail = [&](const std::string& what) {
            return std::runtime_error(
                fmt::format("{}:{}: {} (expected \"FRAME press|release|move X Y\", \"FRAME step "
                            "SECONDS\" or \"seed N\", got {})",
                            Printable(name), number, what, QuotedPrefix(line)));
        };
        if (line.size() > Limits::PointerInputLineBytes)
            throw fail(fmt::format("a line of {} bytes, past the limit of {}", line.size(),
                                   Limits::PointerInputLineBytes));
        const auto words = Words(line);
        if (words.empty() || words[0].front() == '#') continue;

        // Handled before the frame number is read and without touching lastFrame, so a seed line
        // may stand anywhere in the file.
        if (words[0] == "seed") {
            std::uint64_t seed = 0;
            if (script.seed) throw fail("a second seed");
            if (words.size() != 2 || !ParseNumber(words[1], seed))
                throw fail("the seed is not a whole number");
            script.seed = seed;
            continue;
        }
        std::uint64_t frame = 0;
        if (!ParseNumber(words[0], frame) || frame < 1)
            throw fail("the frame is not a whole number from 1 up");
        // Steps and events share this one order, which the replay's forward walk and StepOf's
        // binary search rely on. Equal frames pass, so a step and an event can both belong to
        // frame 412.
        if (frame < lastFrame)
            throw fail(fmt::format("frame {} comes after frame {}", frame, lastFrame));
        lastFrame = frame;
        if (words.size() >= 2 && words[1] == "step") {
            RecordedStep step{frame, 0.0f};
            if (words.size() != 3 || !ParseNumber(words[2], step.seconds) ||
                !std::isfinite(step.seconds) || step.seconds < 0.0f)
                throw fail("the step is not a number of seconds");
            script.steps.push_back(step);
            continue;
        }
        if (words.size() != 4) throw fail(fmt::format("{} words instead of 4", words.size()));
        RecordedEvent e{frame, {}};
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
        script.events.push_back(e);
    }
    return script;
}

PointerScript ReadPointerScript(const std::filesystem::path& file) {
    std::string text;
    try {
        text = ReadContentFile(file, Limits::ContentFileBytes, "pointer input files");
    } catch (const ContentFileError& e) {
        throw std::runtime_error(std::string("cannot read the pointer input file ") + e.what());
    }
    // Outside the try, so a parse error keeps its own file and line prefix.
    return ParsePointerScript(text, file.string());
}

// "{}" prints the shortest text that reads back as the same float.
std::string FormatRecordedEvent(const RecordedEvent& e) {
    return fmt::format("{} {} {} {}", e.frame, KindName(e.event.kind), e.event.position.x,
                       e.event.position.y);
}
std::string FormatRecordedStep(const RecordedStep& s) {
    return fmt::format("{} step {}", s.frame, s.seconds);
}

// --- playing back -------------------------------------------------------------------------

PointerReplay::PointerReplay(PointerScript script) : _script(std::move(script)) {
    // No Present runs before frame 1, so its events are queued here.
    QueueUpTo(1);
}

void PointerReplay::Present() {
    // At the end of frame 411 this queues the events of frame 412, which the next
    // Input::BeginFrame can then apply.
    QueueUpTo(Time::FrameCount() + 1);
}

void PointerReplay::QueueUpTo(std::uint64_t frame) {
    while (_next < _script.events.size() && _script.events[_next].frame <= frame)
        Input::Queue(_script.events[_next++].event);
}

std::optional<float> PointerReplay::StepOf(std::uint64_t frame) const {
    // Finds the first step that starts after the frame; the one before it is in force. With steps
    // at frames 1 and 100, frame 99 gets the first and frame 100 the second. Of several steps for
    // one frame, the last wins.
    const auto after =
        std::upper_bound(_script.steps.begin(), _script.steps.end(), frame,
                         [](std::uint64_t f, const RecordedStep& s) { return f < s.frame; });
    if (after == _script.steps.begin()) return std::nullopt;
    return std::prev(after)->seconds;
}

// --- recording ----------------------------------------------------------------------------

PointerRecorder::PointerRecorder(const std::filesystem::path& file,
                                 std::optional<std::uint64_t> seed)
    : _fd(OpenOutputFile(file, "pointer input")), _name(file.string()) {
    // The leading '#' makes the parser skip this line. A failed write here does not throw; it
    // shows in HasFailed and Close.
    WriteLine("# tangle-race pointer input: FRAME press|release|move X Y, FRAME step SECONDS");
    if (seed) WriteLine(fmt::format("seed {}", *seed));
}

std::optional<std::string> PointerRecorder::Close() {
    if (_fd.Get() >= 0)
        if (const int error = _fd.Close()) Fail(error);
    return _failure;
}

void PointerRecorder::Fail(int error) {
    if (_fd.Get() >= 0) _fd.Close();
    // Only the first failure is kept, since it is the one that ended the recording.
    if (!_failure)
        _failure =
            "cannot write the pointer input file " + Printable(_name) + ": " + std::strerror(error);
}

void PointerRecorder::WriteLine(const std::string& line) {
    if (_fd.Get() < 0) return;
    if (const int error = WriteAll(_fd.Get(), line + '\n')) Fail(error);
}

void PointerRecorder::BeforeUpdate() {
    const std::uint64_t frame = Time::FrameCount();
    const float step = Time::UnscaledDeltaTime();
    // An empty _step differs from any number, so the first recorded frame always writes its step.
    // The step goes before the event, both under the same frame number.
    if (_step != step) {
        WriteLine(FormatRecordedStep({frame, step}));
        _step = step;
    }
    // Starts as a move; a press or release replaces the kind, so a frame that also moved gives one
    // line with its final position.
    RecordedEvent e{frame, {Kind::Move, Input::PointerPosition()}};
    if (Input::GetPointerDown())
        e.event.kind = Kind::Press;
    else if (Input::GetPointerUp())
        e.event.kind = Kind::Release;
    else if (!Input::PointerMoved())
        return;
    WriteLine(FormatRecordedEvent(e));
    ++_recorded;
}

}  // namespace Engine
