#pragma once

#include <memory>
#include <utility>

#include "engine/tasks/TaskPromiseBase.h"
#include "engine/tasks/TaskState.h"

namespace engine {

template <class T>
class Task;

/// The promise of a `Task<T>` coroutine: holds the task's state for as long as the frame lives.
template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    TaskPromise() : mState(std::make_shared<TaskState<T>>()) { mBase = mState.get(); }
    ~TaskPromise() { AbandonIfUnfinished(); }

    /// The task handed to the caller (defined in Task.h).
    Task<T> get_return_object();
    /// Keeps the result; the task completes as Succeeded once the body's locals are gone.
    template <class U>
    void return_value(U&& value) {
        mState->StoreResult(T(std::forward<U>(value)));
    }

private:
    std::shared_ptr<TaskState<T>> mState;
};

/// The promise of a `Task<void>` coroutine.
template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    TaskPromise() : mState(std::make_shared<TaskState<void>>()) { mBase = mState.get(); }
    ~TaskPromise() { AbandonIfUnfinished(); }

    /// The task handed to the caller (defined in Task.h).
    Task<void> get_return_object();
    /// Nothing to keep; the task completes once the body's locals are gone.
    void return_void() noexcept {}

private:
    std::shared_ptr<TaskState<void>> mState;
};

}  // namespace engine
