#pragma once

#include <concepts>
#include <coroutine>

#include "engine/tasks/TaskPromiseBase.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

/// Suspends a task until the next pump of the task scheduler (one frame once it is installed).
class NextFrame {
public:
    /// Always waits.
    bool await_ready() const noexcept { return false; }
    /// Only task coroutines may wait this way.
    template <class P>
        requires std::derived_from<P, TaskPromiseBase>
    void await_suspend(std::coroutine_handle<P> awaiter) const {
        TaskScheduler::EnqueueNextFrame(awaiter);
    }
    /// Nothing to hand back.
    void await_resume() const noexcept {}
};

/// The same wait as NextFrame, under the name asynchronous code usually gives it.
inline NextFrame Yield() { return {}; }

}  // namespace engine
