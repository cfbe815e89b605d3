// Recorded pointer input: a small text file of pointer events, each with the frame in which
// it is seen, written from a session (--record) and played back into another (--input), so
// that taps seen by hand can be run again headless, frame for frame.
//
// The file, one event per line; blank lines and lines starting with '#' are skipped:
//
//     # frame kind x y
//     412 press 362.5 540
//     413 release 362.5 540
//     415 move 100 80.25
//
// frame: the frame (1-based, as Time::FrameCount counts them) whose pointer state shows the
// event; frames never go down from one line to the next. kind: press, release or move.
// x, y: the position in screen pixels, bottom-left origin (as Input reports it); a recorder
// writes them so that they read back as the same numbers.
//
// Both frame systems belong to the caller, who keeps them alive while the loop runs. Make a
// replay after the shell: the shell's input system resets the pointer state when it is made,
// which would drop the events of frame 1 (a replay queues them at once).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"

namespace Engine {

struct RecordedEvent {
    std::uint64_t frame = 1;
    PointerEvent event;
    bool operator==(const RecordedEvent&) const = default;
};

// --- the format ---------------------------------------------------------------------------
// Parses a whole file's text; `name` starts each error. Throws std::runtime_error
// ("NAME:LINE: what is wrong") for the first line that is not an event as above.
std::vector<RecordedEvent> ParsePointerScript(std::string_view text, std::string_view name);
// Reads and parses a file; an unreadable file is a std::runtime_error naming it.
std::vector<RecordedEvent> ReadPointerScript(const std::filesystem::path& file);
// One line of the file, without its line break.
std::string FormatRecordedEvent(const RecordedEvent& e);

// --- playing back -------------------------------------------------------------------------
// Queues each event at the end of the frame before its own (frame 1's at once), so that
// the event opens its frame's pointer state.
class PointerReplay : public FrameSystem {
public:
    explicit PointerReplay(std::vector<RecordedEvent> events);
    void Present() override;
    // Every event has been queued.
    bool Finished() const { return _next >= _events.size(); }

private:
    void QueueUpTo(std::uint64_t frame);
    std::vector<RecordedEvent> _events;
    std::size_t _next = 0;
};

// --- recording ----------------------------------------------------------------------------
// Writes what each frame's pointer state shows, whoever queued it (a window, a replay, a
// bot): a press, a release, or else a move; at most one line a frame. Each line reaches the
// file at once, so a session that crashes keeps the taps that led there.
class PointerRecorder : public FrameSystem {
public:
    // Creates or replaces the file; std::runtime_error naming it when it cannot.
    explicit PointerRecorder(const std::filesystem::path& file);
    ~PointerRecorder() override;
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;

    void BeforeUpdate() override;
    std::size_t Recorded() const { return _recorded; }

private:
    std::FILE* _file = nullptr;
    std::size_t _recorded = 0;
};

}  // namespace Engine
