#pragma once

#include <coroutine>
#include <string>

#include "engine/tasks/TaskStateBase.h"

namespace engine {

/// What every task coroutine's promise shares: eager start, exception capture, and publishing the
/// outcome to the task's state exactly once.
class TaskPromiseBase {
public:
    /// Completes the task's state when the body has run off its end (or faulted).
    struct FinalAwaiter {
        TaskPromiseBase* promise;
        // Publishing here, after the body's locals are gone, then not suspending: the frame frees itself.
        bool await_ready() noexcept {
            promise->Publish();
            return true;
        }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase();

    /// The body starts at once, inside the call that creates the task.
    std::suspend_never initial_suspend() noexcept { return {}; }
    /// See FinalAwaiter.
    FinalAwaiter final_suspend() noexcept { return {this}; }
    /// An exception escaping the body becomes a Faulted task carrying its text.
    void unhandled_exception() noexcept;

    /// Ends the task as Canceled without running the rest of its body (used by CancelTask).
    void PublishCanceled();

protected:
    /// A frame destroyed before its body ended (only Reset does that) leaves its task Canceled. The
    /// derived promise calls this from its own destructor, while the state it owns is still alive.
    void AbandonIfUnfinished();
    /// The state of this promise's task.
    TaskStateBase* mBase = nullptr;

private:
    void Publish();

    bool mPublished = false;
    bool mFaulted = false;
    std::string mError;
};

}  // namespace engine
