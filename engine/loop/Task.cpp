/*
 * Frees the coroutine a Task still carries when the Task dies or is overwritten, and passes a
 * handle's queries and stops to the current scheduler; without one, IsRunning is false and Stop
 * does nothing.
 */
#include "engine/loop/Task.h"

#include "engine/loop/TaskScheduler.h"

namespace Engine {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (_coroutine) _coroutine.destroy();
        _coroutine = std::exchange(other._coroutine, nullptr);
    }
    return *this;
}

Task::~Task() {
    if (_coroutine) _coroutine.destroy();  // never started
}

Task::ChildAwaiter Task::operator co_await() && {
    return ChildAwaiter{std::move(*this), {}};
}

bool TaskHandle::IsRunning() const {
    TaskScheduler* s = TaskScheduler::Current();
    return s && s->IsRunning(*this);
}

void TaskHandle::Stop() {
    if (TaskScheduler* s = TaskScheduler::Current()) s->Stop(*this);
}

}  // namespace Engine
