#pragma once

#include <concepts>
#include <coroutine>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskPromiseBase.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

/// Ends the awaiting task as Canceled: `co_await CancelTask();` does not return. The task's status
/// changes at once; the rest of the body never runs and its frame (with its locals) is released by
/// the next pump. `co_await CancelTask(token)` does the same only when `token` is canceled, and
/// otherwise goes on without suspending. This is how tasks observe their token without exceptions.
class CancelTask {
public:
    /// Cancels unconditionally.
    CancelTask() = default;
    /// Cancels only if `token` has been canceled.
    explicit CancelTask(const CancellationToken& token) : mCancel(token.IsCancellationRequested()) {}

    /// Goes on at once when there is nothing to cancel.
    bool await_ready() const noexcept { return !mCancel; }
    /// Only task coroutines can be canceled this way.
    template <class P>
        requires std::derived_from<P, TaskPromiseBase>
    void await_suspend(std::coroutine_handle<P> self) const {
        self.promise().PublishCanceled();
        // The frame is never resumed; it is destroyed from the scheduler, not from inside itself.
        TaskScheduler::EnqueueDestroy(self);
    }
    /// Reached only when nothing was canceled.
    void await_resume() const noexcept {}

private:
    bool mCancel = true;
};

}  // namespace engine
