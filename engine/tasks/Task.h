#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tasks/TaskPromise.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/TaskState.h"
#include "engine/tasks/TaskStatus.h"

namespace engine {

/// An asynchronous operation that completes exactly once: Succeeded (with a result for `Task<T>`),
/// Faulted (with an error text) or Canceled. As a coroutine return type its body starts at once,
/// inside the call, and runs to its first real suspension; it keeps running when the Task value is
/// dropped. `Task` is a cheap shared handle: copies observe the same operation.
///
/// Awaiting (`co_await t`, only from another task) does not suspend when `t` has completed already;
/// otherwise the awaiter resumes on the main thread, in the pump in which `t` completes (or the next
/// one, if `t` completes outside a pump). Awaiting never throws: it yields the result when `t`
/// succeeded and `T{}` otherwise, so the caller checks `t.IsSucceeded()` / `t.IsCanceled()` where it
/// matters. To end the awaiting task as Canceled, `co_await CancelTask()`.
///
/// `T` must be copyable and default-constructible. A default-constructed Task names no operation and
/// reads as Canceled.
template <class T = void>
class Task {
public:
    using promise_type = TaskPromise<T>;

    /// Awaits a task from inside another task (see the class comment).
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<TaskState<T>> state) : mState(std::move(state)) {}
        /// Completed tasks are not waited for.
        bool await_ready() const noexcept { return !mState || mState->IsCompleted(); }
        /// Only task coroutines may wait this way; routines poll IsCompleted().
        template <class P>
            requires std::derived_from<P, TaskPromiseBase>
        void await_suspend(std::coroutine_handle<P> awaiter) {
            mState->AddAwaiter(awaiter);
        }
        /// The result when the task succeeded, `T{}` otherwise.
        T await_resume() const {
            if constexpr (!std::is_void_v<T>) {
                if (mState) {
                    if (const T* result = mState->Result()) return *result;
                }
                return T{};
            }
        }

    private:
        std::shared_ptr<TaskState<T>> mState;
    };

    /// No operation (reads as Canceled).
    Task() = default;
    /// A task over `state` (engine internals and completion sources).
    explicit Task(std::shared_ptr<TaskState<T>> state) : mState(std::move(state)) {}

    /// True when this names an operation.
    bool Valid() const { return mState != nullptr; }
    /// Running, or the final status.
    TaskStatus Status() const { return mState ? mState->Status() : TaskStatus::Canceled; }
    /// True once completed in any way; cheap enough to poll every frame.
    bool IsCompleted() const { return !mState || mState->IsCompleted(); }
    /// True once completed with success.
    bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
    /// True once completed with an error.
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    /// True once canceled.
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    /// The error text of a faulted task, empty otherwise.
    const std::string& Error() const {
        static const std::string empty;
        return mState ? mState->Error() : empty;
    }

    /// The result of a succeeded task; otherwise logs an error and returns `T{}`.
    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Result() const {
        if (mState) {
            if (const U* result = mState->Result()) return *result;
        }
        Log::Error("Task::Result read from a task that has not succeeded");
        static const U empty{};
        return empty;
    }

    /// Runs `callback(task)` on the main thread once the task completes in any way, from the
    /// scheduler's queue: in the pump in which the task completes, or, if it already has, in the next
    /// pump. Never inside this call and never inside the call that completes the task.
    void ContinueWith(std::function<void(const Task<T>&)> callback) const {
        if (!callback) return;
        if (!mState) {
            TaskScheduler::EnqueueNextPump([cb = std::move(callback)] { cb(Task<T>()); });
            return;
        }
        mState->AddCallback([cb = std::move(callback)](TaskStateBase& base) {
            cb(Task<T>(std::static_pointer_cast<TaskState<T>>(base.shared_from_this())));
        });
    }

    /// A task that has already succeeded with `value`.
    template <class U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(std::type_identity_t<U> value) {
        auto state = std::make_shared<TaskState<U>>();
        state->SetResult(std::move(value));
        return Task(std::move(state));
    }
    /// A task that has already succeeded.
    template <class U = T>
        requires std::is_void_v<U>
    static Task FromResult() {
        auto state = std::make_shared<TaskState<void>>();
        state->SetResult();
        return Task(std::move(state));
    }
    /// A task that has already been canceled.
    static Task FromCanceled() {
        auto state = std::make_shared<TaskState<T>>();
        state->Complete(TaskStatus::Canceled);
        return Task(std::move(state));
    }
    /// A task that has already failed with `error`.
    static Task FromError(std::string error) {
        auto state = std::make_shared<TaskState<T>>();
        state->Complete(TaskStatus::Faulted, std::move(error));
        return Task(std::move(state));
    }

    /// See Awaiter.
    Awaiter operator co_await() const noexcept { return Awaiter(mState); }

    /// The shared state (engine internals).
    const std::shared_ptr<TaskState<T>>& State() const { return mState; }

private:
    std::shared_ptr<TaskState<T>> mState;
};

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(mState);
}

inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(mState); }

}  // namespace engine
