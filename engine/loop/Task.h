// Frame tasks: C++20 coroutines that run across frames. Write one as a member function
// returning Task and start it with Behaviour::StartTask:
//
//     Task FadeIn() {
//         co_await WaitSeconds(0.5f);   // game time; also WaitUnscaledSeconds, WaitFrame()
//         co_await Blink();             // runs another task and resumes when it ends
//     }
//
// The scheduler (TaskScheduler) owns the coroutine frames; a Task object only carries a
// coroutine until it is started. A TaskHandle names a started task and may outlive it.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Slots.h"
#include "engine/loop/TaskFrames.h"

namespace Engine {

class TaskScheduler;
struct TaskPromise;

// --- waits --------------------------------------------------------------------------------
// The constructors keep WaitSeconds(0.5f) valid where compilers lack C++20's parenthesised
// aggregate initialisation (clang before 16).
struct WaitFrame {};  // resumes in the next frame
// The constructors let WaitSeconds(0.5f) build where compilers lack parenthesised aggregate
// initialisation (clang before 16, used for the fuzz build).
struct WaitSeconds {  // done at the first frame whose accumulated game time reaches it
    constexpr explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitUnscaledSeconds {  // the same with unscaled time
    constexpr explicit WaitUnscaledSeconds(float s) : seconds(s) {}
    float seconds;
};

// --- handle -------------------------------------------------------------------------------
// Compares equal to another handle of the same task; IsNone() for a handle never started.
class TaskHandle : public GenerationalId<TaskScheduler> {
public:
    TaskHandle() = default;
    bool IsRunning() const;
    // Stops the task (and the tasks it runs inline). Stopping an ended task does nothing.
    void Stop();

private:
    friend class TaskScheduler;
    using GenerationalId::GenerationalId;
};

// --- task ---------------------------------------------------------------------------------
class Task {
public:
    using promise_type = TaskPromise;
    Task(Task&& other) noexcept : _coroutine(std::exchange(other._coroutine, nullptr)) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    ~Task();

    // Awaiting a Task runs it as a child of the current task (same owner) and resumes the
    // parent in the frame the child ends. Stopping the parent stops the child.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    friend struct TaskPromise;
    friend class TaskScheduler;
    explicit Task(std::coroutine_handle<TaskPromise> h) : _coroutine(h) {}
    std::coroutine_handle<TaskPromise> Release() { return std::exchange(_coroutine, nullptr); }
    std::coroutine_handle<TaskPromise> _coroutine;
};

// Awaiting a handle resumes in the frame that task ends (at once if it has ended).
struct HandleAwaiter {
    TaskHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(std::coroutine_handle<TaskPromise> h);
    void await_resume() const noexcept {}
};
inline HandleAwaiter operator co_await(TaskHandle handle) {
    return {handle};
}

// --- promise (scheduler internals) --------------------------------------------------------
enum class WaitKind : std::uint8_t { None, Frame, Seconds, UnscaledSeconds, Task };

struct TaskPromise {
    // Coroutine frames come from TaskFrames' free lists.
    static void* operator new(std::size_t size) { return TaskFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
        TaskFrames::Release(frame, size);
    }

    Task get_return_object() {
        return Task(std::coroutine_handle<TaskPromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    struct SimpleAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<TaskPromise>) const noexcept {}
        void await_resume() const noexcept {}
    };
    SimpleAwaiter await_transform(WaitFrame);
    SimpleAwaiter await_transform(WaitSeconds w);
    SimpleAwaiter await_transform(WaitUnscaledSeconds w);
    Task::ChildAwaiter await_transform(Task&& child);
    HandleAwaiter await_transform(TaskHandle handle) { return {handle}; }

    std::exception_ptr exception;
    TaskScheduler* scheduler = nullptr;
    std::uint32_t record = 0;  // index of this task's record in the scheduler
};

struct Task::ChildAwaiter {
    Task child;
    TaskHandle started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<TaskPromise> parent);
    void await_resume() const noexcept {}
};

}  // namespace Engine
