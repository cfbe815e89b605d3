#include "engine/loop/TaskScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
// Seconds waits compare accumulated float frame times; this absorbs their rounding so that
// 15 frames of 1/30 s complete a 0.5 s wait.
constexpr double TimeEpsilon = 1e-6;
}  // namespace

// --- promise waits ------------------------------------------------------------------------

TaskPromise::SimpleAwaiter TaskPromise::await_transform(WaitFrame) {
    auto& r = scheduler->_records[record];
    r.wait = WaitKind::Frame;
    // Awaited in frame 10 this gives 11, so a ResumeDue still to come in frame 10 leaves the task
    // alone.
    r.resumeFrame = scheduler->_clock.frameCount + 1;
    return {};
}

TaskPromise::SimpleAwaiter TaskPromise::await_transform(WaitSeconds w) {
    auto& r = scheduler->_records[record];
    r.wait = WaitKind::Seconds;
    // Start and length are kept apart: a 0.5 s wait begun at game time 12.0 is due from 12.5. A
    // length of 0 still suspends, and is due at the next check.
    r.waitStart = scheduler->_clock.gameTime;
    r.waitLength = w.seconds;
    return {};
}

TaskPromise::SimpleAwaiter TaskPromise::await_transform(WaitUnscaledSeconds w) {
    auto& r = scheduler->_records[record];
    r.wait = WaitKind::UnscaledSeconds;
    r.waitStart = scheduler->_clock.unscaledTime;
    r.waitLength = w.seconds;
    return {};
}

Task::ChildAwaiter TaskPromise::await_transform(Task&& child) {
    return std::move(child).operator co_await();
}

bool Task::ChildAwaiter::await_suspend(std::coroutine_handle<TaskPromise> parent) {
    TaskScheduler& s = *parent.promise().scheduler;
    const std::uint32_t p = parent.promise().record;
    // The child runs up to its first wait inside this call and may end there. The parent's record
    // is looked up again afterwards, since the table may have grown.
    started = s.StartRecord(child.Release(), s._records[p].owner, p);
    if (!s.IsRunning(started)) return false;  // ended at once: carry on without a frame
    auto& pr = s._records[p];
    pr.wait = WaitKind::Task;
    pr.waitingOn = TaskScheduler::RecordOf(started);
    s._records[TaskScheduler::RecordOf(started)].waiter = p;
    return true;
}

void HandleAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) {
    TaskScheduler& s = *h.promise().scheduler;
    const std::uint32_t p = h.promise().record;
    auto& pr = s._records[p];
    // await_ready has just found the target running, so its index names a live record here.
    pr.wait = WaitKind::Task;
    pr.waitingOn = TaskScheduler::RecordOf(target);
    auto& tr = s._records[TaskScheduler::RecordOf(target)];
    if (tr.waiter == 0) tr.waiter = p;  // further waiters are found by polling
}

// --- scheduler ----------------------------------------------------------------------------

TaskScheduler::TaskScheduler(const TimeState& clock) : _clock(clock) {
    // Room for more tasks at once than a scene runs: a task started mid-game allocates nothing.
    constexpr std::size_t Room = 64;
    _records.Reserve(Room);
    _order.reserve(Room);
}

TaskScheduler::~TaskScheduler() {
    // Only frees the frames: no task is resumed and no waiter is woken.
    for (auto& r : _records)
        if (r.alive && r.coroutine) r.coroutine.destroy();
}

TaskHandle TaskScheduler::Start(Task task, Handle owner) {
    auto coroutine = task.Release();
    // A Task that was moved from carries no coroutine; the caller gets a default handle.
    if (!coroutine) return {};
    return StartRecord(coroutine, owner, 0);
}

TaskHandle TaskScheduler::StartRecord(std::coroutine_handle<TaskPromise> coroutine, Handle owner,
                                      std::uint32_t parent) {
    const std::uint32_t index = _records.Take();
    Record& r = _records[index];
    // Saved before the reset below wipes it. The new generation makes handles to the slot's
    // earlier task fail the test in IsRunning.
    const std::uint32_t generation = NextGeneration(r.generation);
    r = Record{};
    r.coroutine = coroutine;
    r.generation = generation;
    r.owner = owner;
    r.parent = parent;
    r.startSeq = _nextSeq++;
    r.alive = true;
    // Both must be set before the first Step, because await_transform finds its record through
    // them.
    coroutine.promise().scheduler = this;
    coroutine.promise().record = index;
    _order.push_back(index);
    ++_running;
    TaskHandle handle(index, generation);
    // The first step may already finish the task, so the returned handle can name an ended one.
    Step(index);
    return handle;
}

bool TaskScheduler::IsDue(const Record& r) const {
    switch (r.wait) {
        case WaitKind::None:
            return false;
        case WaitKind::Frame:
            return _clock.frameCount >= r.resumeFrame;
        case WaitKind::Seconds:
            return _clock.gameTime - r.waitStart + TimeEpsilon >= r.waitLength;
        case WaitKind::UnscaledSeconds:
            return _clock.unscaledTime - r.waitStart + TimeEpsilon >= r.waitLength;
        case WaitKind::Task: {
            const Record& t = _records[r.waitingOn];
            return !t.alive;  // also true when its slot was reused: the awaited task ended
        }
    }
    return false;
}

void TaskScheduler::ResumeDue() {
    // A nested call, made from within a task's step, must neither clear the flag nor compact
    // _order, which the outer loop is still indexing.
    const bool outer = !_resuming;
    _resuming = true;
    const std::size_t count = _order.size();  // tasks started during this pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _order[i];
        const Record& r = _records[index];
        // In a nested pass, tasks further up the call stack are still running, and resuming a
        // running coroutine is undefined.
        if (r.alive && !r.running && IsDue(r)) Step(index);
    }
    if (!outer) return;
    _resuming = false;
    // Drop ended tasks from the order; only now may their records be reused.
    _records.CompactOrder(_order);
}

void TaskScheduler::Step(std::uint32_t index) {
    {
        Record& r = _records[index];
        // Cleared before the resume, because the coroutine's next co_await writes the new wait
        // during it.
        r.wait = WaitKind::None;
        r.running = true;
        r.coroutine.resume();
    }
    Record& r = _records[index];  // the vector may have grown during the step
    r.running = false;
    // A task that was asked to stop while it ran ends here. An exception also leads here:
    // final_suspend keeps the frame, so the promise can still be read until End destroys it.
    if (r.coroutine.done() || r.stopRequested) {
        if (auto e = r.coroutine.promise().exception) {
            // The coroutine caught it (TaskPromise::unhandled_exception); report it as a guard
            // does.
            if (const auto* owner = static_cast<Component*>(Entity::Resolve(r.owner)))
                ReportFailure(*owner, "frame task", e);
            else
                ReportFailure(nullptr, "TaskScheduler", "frame task", e);
        }
        End(index);
    }
}

void TaskScheduler::End(std::uint32_t index) {
    Record& r = _records[index];
    if (!r.alive) return;
    // Marked first, so that calls made from here on see the task as ended and a second End returns
    // at once.
    r.alive = false;
    r.coroutine.destroy();
    r.coroutine = nullptr;
    --_running;
    // Inline children end with their parent.
    for (std::size_t i = 0; i < _order.size(); ++i) {
        const std::uint32_t other = _order[i];
        Record& c = _records[other];
        if (!c.alive || c.parent != index) continue;
        // A child can be running when its own step stopped the parent. Its frame can't be
        // destroyed under it, so Step ends it on return.
        if (c.running)
            c.stopRequested = true;
        else
            End(other);
    }
    const std::uint32_t waiter = std::exchange(r.waiter, 0);
    if (waiter != 0) {
        Record& w = _records[waiter];
        // The waiter may itself have ended, be about to stop or have moved on to another wait.
        // When A awaits B and A is stopped, B ends as its child but A is no longer alive and isn't
        // resumed.
        if (w.alive && !w.running && !w.stopRequested && w.wait == WaitKind::Task &&
            w.waitingOn == index)
            Step(waiter);
    }
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    if (handle._generation == 0 || !_records.Contains(handle._index)) return false;
    const Record& r = _records[handle._index];
    // A task asked to stop counts as ended at once, even while its last step is still running.
    return r.alive && r.generation == handle._generation && !r.stopRequested;
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (!IsRunning(handle)) return;
    Record& r = _records[handle._index];
    // A task stopping itself lands here: destroying its frame now would pull it from under the
    // running code.
    if (r.running) {
        r.stopRequested = true;  // ended once its current step returns
        return;
    }
    End(handle._index);
}

void TaskScheduler::StopOwnedBy(Handle owner) {
    // Mark all first, so that ending one never resumes another of the same owner.
    bool any = false;
    for (std::uint32_t index : _order) {
        Record& r = _records[index];
        if (r.alive && r.owner == owner) r.stopRequested = any = true;
    }
    if (!any) return;
    // Indexed, with the size read anew each time: End may resume another owner's waiter, which may
    // start tasks and append to _order.
    for (std::size_t i = 0; i < _order.size(); ++i) {
        const std::uint32_t index = _order[i];
        const Record& r = _records[index];
        if (r.alive && r.owner == owner && !r.running) End(index);
    }
}

}  // namespace Engine
