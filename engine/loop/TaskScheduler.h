// Owns and resumes the frame tasks of one world. Tasks resume in start order in step 7 of
// the frame; a parent waiting on a task resumes in the frame that task ends, right after it.
// Failures inside a task step are logged and end that task only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Slots.h"
#include "engine/loop/Task.h"
#include "engine/loop/Time.h"

namespace Engine {

class Behaviour;

class TaskScheduler {
public:
    // Waits compare against this clock, which the frame loop keeps current.
    explicit TaskScheduler(const TimeState& clock);
    ~TaskScheduler();

    // Starts a task owned by a behaviour and runs it up to its first wait.
    TaskHandle Start(Task task, Handle owner);
    // Step 7: resumes every task whose wait is over, in start order.
    void ResumeDue();

    bool IsRunning(TaskHandle handle) const;
    void Stop(TaskHandle handle);
    void StopOwnedBy(Handle owner);
    std::size_t RunningCount() const { return _running; }

    static TaskScheduler* Current();  // the scheduler of the current world

private:
    static std::uint32_t RecordOf(TaskHandle h) { return h._index; }
    friend struct TaskPromise;
    friend struct Task::ChildAwaiter;
    friend struct HandleAwaiter;

    struct Record {
        std::coroutine_handle<TaskPromise> coroutine;
        std::uint32_t generation = 0;
        Handle owner;
        WaitKind wait = WaitKind::None;
        std::uint64_t resumeFrame = 0;  // Frame: resume at this frame or later
        double waitStart = 0.0;         // Seconds kinds: clock at the wait
        double waitLength = 0.0;
        std::uint32_t waitingOn = 0;  // Task: record index awaited
        std::uint32_t waiter = 0;     // record index of a task awaiting this one (0: none)
        std::uint32_t parent = 0;     // inline parent: stopping it stops this one
        std::uint64_t startSeq = 0;
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
    };

    TaskHandle StartRecord(std::coroutine_handle<TaskPromise> coroutine, Handle owner,
                           std::uint32_t parent);
    void Step(std::uint32_t index);  // resumes once, then handles completion
    void End(std::uint32_t index);   // frees the record, wakes its waiter
    bool IsDue(const Record& r) const;

    const TimeState& _clock;
    SlotTable<Record> _records;         // index 0 means none
    std::vector<std::uint32_t> _order;  // live record indexes in start order (may hold ended ones)
    std::uint64_t _nextSeq = 1;
    std::size_t _running = 0;
    bool _resuming = false;
};

}  // namespace Engine
