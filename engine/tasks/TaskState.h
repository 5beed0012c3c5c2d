#pragma once

#include <optional>
#include <utility>

#include "engine/tasks/TaskStateBase.h"

namespace engine {

/// A task's shared state with its result (present only once the task has succeeded).
template <class T>
class TaskState : public TaskStateBase {
public:
    /// Stores the result and completes as Succeeded; false if the task had already completed.
    bool SetResult(T value) {
        if (IsCompleted()) return false;
        mResult.emplace(std::move(value));
        return Complete(TaskStatus::Succeeded);
    }
    /// Keeps `value` as the result without completing yet (a coroutine completes at its final step).
    void StoreResult(T value) { mResult.emplace(std::move(value)); }
    /// The result, or null unless the task succeeded.
    const T* Result() const { return Status() == TaskStatus::Succeeded && mResult ? &*mResult : nullptr; }

private:
    std::optional<T> mResult;
};

/// A result-free task's shared state.
template <>
class TaskState<void> : public TaskStateBase {
public:
    /// Completes as Succeeded; false if the task had already completed.
    bool SetResult() { return Complete(TaskStatus::Succeeded); }
};

}  // namespace engine
