// Recorded pointer input: a small text file of pointer events, each with the frame in which
// it is seen, written from a session (--record) and played back into another (--input), so
// that taps seen by hand can be run again headless, frame for frame. With the events it
// keeps what else makes the frames the same: the session's random seed and, where they
// differ from the fixed step, how long its frames took.
//
// The file, one item per line; blank lines and lines starting with '#' are skipped:
//
//     # tangle-race pointer input: ...
//     seed 7                   the session's random seed (at most once, optional)
//     1 step 0.016666668       frame 1 and later ones lasted this many seconds
//     412 press 362.5 540      in frame 412 the pointer went down at (362.5, 540)
//     413 release 362.5 540
//     415 move 100 80.25
//
// Frames count from 1, as Time::FrameCount does, and never go down from one line to the
// next. A step holds until the next step line; a file without any is played at the fixed
// step. x, y are screen pixels, bottom-left origin (as Input reports them). A recorder writes
// numbers so that they read back as the same floats.
//
// Both frame systems belong to the caller, who keeps them alive while the loop runs. Make a
// replay after the shell: the shell's input system resets the pointer state when it is made,
// which would drop the events of frame 1 (a replay queues them at once).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/io/FileDescriptor.h"
#include "engine/loop/FrameLoop.h"

namespace Engine {

struct RecordedEvent {
    std::uint64_t frame = 1;
    PointerEvent event;
    bool operator==(const RecordedEvent&) const = default;
};
struct RecordedStep {
    std::uint64_t frame = 1;  // from this frame on
    float seconds = 0.0f;
    bool operator==(const RecordedStep&) const = default;
};
struct PointerScript {
    std::optional<std::uint64_t> seed;
    std::vector<RecordedStep> steps;  // in frame order
    std::vector<RecordedEvent> events;
};

// --- the format ---------------------------------------------------------------------------
// Parses a whole file's text; `name` starts each error. Throws std::runtime_error
// ("NAME:LINE: what is wrong", quoting at most the start of the line) for the first line that
// is none of the above or longer than Limits::PointerInputLineBytes.
PointerScript ParsePointerScript(std::string_view text, std::string_view name);
// Reads and parses a regular file of at most Limits::ContentFileBytes, without blocking on a
// pipe; a file it cannot use (missing, a folder, a device, too big) is a std::runtime_error
// naming it.
PointerScript ReadPointerScript(const std::filesystem::path& file);
// Lines of the file, without their line breaks.
std::string FormatRecordedEvent(const RecordedEvent& e);
std::string FormatRecordedStep(const RecordedStep& s);

// --- playing back -------------------------------------------------------------------------
// Queues each event at the end of the frame before its own (frame 1's at once), so that
// the event opens its frame's pointer state. The caller seeds the random numbers with the
// script's seed and hands StepOf to FrameLoop::SetHeadlessStepSource.
class PointerReplay : public FrameSystem {
public:
    explicit PointerReplay(PointerScript script);
    void Present() override;
    // Every event has been queued.
    bool Finished() const { return _next >= _script.events.size(); }
    // The recorded step of `frame`, none before the first step line.
    std::optional<float> StepOf(std::uint64_t frame) const;
    const PointerScript& Script() const { return _script; }

private:
    void QueueUpTo(std::uint64_t frame);
    PointerScript _script;
    std::size_t _next = 0;
};

// --- recording ----------------------------------------------------------------------------
// Writes what each frame's pointer state shows, whoever queued it (a window, a replay, a
// bot): a press, a release, or else a move; at most one event a frame, after a step line
// when the frame's length differs from the last one written. Each line reaches the file at
// once, so a session that crashes keeps the taps that led there. A write that fails (a full
// disk) stops the recording, which Close then reports.
class PointerRecorder : public FrameSystem {
public:
    // Creates or replaces the file (a new or regular one: engine/io/OutputFile.h), starting it
    // with the seed when there is one; std::runtime_error naming the file when it cannot.
    explicit PointerRecorder(const std::filesystem::path& file,
                             std::optional<std::uint64_t> seed = std::nullopt);
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;

    void BeforeUpdate() override;
    // Events written so far.
    std::size_t Recorded() const { return _recorded; }
    // A write failed: nothing more is written, and Close says why.
    bool HasFailed() const { return _failure.has_value(); }
    // Closes the file; why the recording is incomplete (a failed write or close), naming the
    // file, or none. Recording stops.
    std::optional<std::string> Close();

private:
    void WriteLine(const std::string& line);
    void Fail(int error);
    FileDescriptor _fd{-1};
    std::string _name;
    std::optional<std::string> _failure;
    std::size_t _recorded = 0;
    std::optional<float> _step;  // the last step written
};

}  // namespace Engine
