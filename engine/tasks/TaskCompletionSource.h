#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

/// The producing side of a task, for callback-based APIs: hand out `GetTask()`, and complete it from
/// the callback with SetResult / SetCanceled / SetError (the first call wins; later ones return
/// false). Copies share one task, so a callback can capture one by value. Completing must happen on
/// the main thread: from another thread, wrap it in TaskScheduler::Post.
///
/// If the last copy goes away before the task completed, nothing could ever complete it: it becomes
/// Faulted ("completion source dropped") with an error line instead of waiting forever. When that
/// last copy dies on another thread, the fault is posted to the main thread.
template <class T = void>
class TaskCompletionSource {
public:
    /// A new source with a pending task.
    TaskCompletionSource() : mProducer(std::make_shared<Producer>()) {}

    /// The task this source completes.
    Task<T> GetTask() const { return mProducer ? Task<T>(mProducer->state) : Task<T>(); }
    /// True once the task has completed.
    bool IsCompleted() const { return !mProducer || mProducer->state->IsCompleted(); }

    /// Completes the task with `value`; false if it had completed already.
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(std::type_identity_t<U> value) const {
        return mProducer && mProducer->state->SetResult(std::move(value));
    }
    /// Completes the task as Succeeded; false if it had completed already.
    template <class U = T>
        requires std::is_void_v<U>
    bool SetResult() const {
        return mProducer && mProducer->state->SetResult();
    }
    /// Completes the task as Canceled; false if it had completed already.
    bool SetCanceled() const { return mProducer && mProducer->state->Complete(TaskStatus::Canceled); }
    /// Completes the task as Faulted with `error`; false if it had completed already.
    bool SetError(std::string error) const {
        return mProducer && mProducer->state->Complete(TaskStatus::Faulted, std::move(error));
    }

private:
    struct Producer {
        Producer() : state(std::make_shared<TaskState<T>>()) {}
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() {
            if (state->IsCompleted()) return;
            std::shared_ptr<TaskState<T>> pending = std::move(state);
            auto fault = [pending] {
                if (pending->IsCompleted()) return;
                Log::Error("TaskCompletionSource dropped before completing its task");
                pending->Complete(TaskStatus::Faulted, "completion source dropped");
            };
            if (TaskScheduler::IsMainThread()) {
                fault();
            } else {
                TaskScheduler::Post(std::move(fault));
            }
        }
        std::shared_ptr<TaskState<T>> state;
    };

    std::shared_ptr<Producer> mProducer;
};

}  // namespace engine
