#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/TaskStatus.h"

namespace engine {

/// The shared, result-free part of one task: its status, error text and who waits for it.
/// Completing it never runs user code on the spot: awaiting coroutines and continuations are queued on
/// the task scheduler. Only the internal hooks of the combinators (WhenAll, WhenAny) run at once, and
/// they do nothing but book-keeping. Main thread only.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    /// A continuation run from the scheduler's queue with the completed state.
    using Callback = std::function<void(TaskStateBase&)>;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() = default;

    /// The current status.
    TaskStatus Status() const { return mStatus; }
    /// True once the task has left Running; cheap enough to poll every frame.
    bool IsCompleted() const { return mStatus != TaskStatus::Running; }
    /// The failure text of a faulted task (empty otherwise).
    const std::string& Error() const { return mError; }

    /// Moves the task to a final status; only the first call counts (false for every later one).
    bool Complete(TaskStatus status, std::string error = {});
    /// Queues `awaiter` to resume once the task completes (at once on the queue if it already has).
    void AddAwaiter(std::coroutine_handle<> awaiter);
    /// Queues `callback` for the scheduler once the task completes; if it already has, for the next pump.
    void AddCallback(Callback callback);
    /// Runs `hook` synchronously when the task completes (at once if it already has); engine internals.
    void AddHook(Callback hook);

private:
    TaskStatus mStatus = TaskStatus::Running;
    std::string mError;
    // Nearly every task has at most one awaiter: keep it inline, spill the rest.
    std::coroutine_handle<> mAwaiter;
    std::vector<std::coroutine_handle<>> mMoreAwaiters;
    std::vector<Callback> mCallbacks;
    std::vector<Callback> mHooks;
};

}  // namespace engine
