#include "engine/tasks/TaskStateBase.h"

#include <utility>

#include "engine/tasks/TaskScheduler.h"

namespace engine {

bool TaskStateBase::Complete(TaskStatus status, std::string error) {
    if (IsCompleted() || status == TaskStatus::Running) return false;
    mStatus = status;
    mError = std::move(error);

    if (mAwaiter) {
        TaskScheduler::EnqueueResume(mAwaiter);
        mAwaiter = {};
    }
    for (std::coroutine_handle<> h : mMoreAwaiters) TaskScheduler::EnqueueResume(h);
    mMoreAwaiters.clear();

    if (!mCallbacks.empty()) {
        std::vector<Callback> callbacks = std::move(mCallbacks);
        mCallbacks.clear();
        std::shared_ptr<TaskStateBase> self = shared_from_this();
        for (Callback& cb : callbacks)
            TaskScheduler::EnqueueCallback([self, cb = std::move(cb)] { cb(*self); });
    }

    // Hooks may complete other states, which in turn only queue work; the list is taken first so a
    // hook that drops the last outside reference to this state cannot pull it away under the loop.
    if (!mHooks.empty()) {
        std::vector<Callback> hooks = std::move(mHooks);
        mHooks.clear();
        for (Callback& hook : hooks) hook(*this);
    }
    return true;
}

void TaskStateBase::AddAwaiter(std::coroutine_handle<> awaiter) {
    if (IsCompleted()) {
        TaskScheduler::EnqueueResume(awaiter);
    } else if (!mAwaiter) {
        mAwaiter = awaiter;
    } else {
        mMoreAwaiters.push_back(awaiter);
    }
}

void TaskStateBase::AddCallback(Callback callback) {
    if (!IsCompleted()) {
        mCallbacks.push_back(std::move(callback));
        return;
    }
    // Already complete: never run it inside the caller, and never in the pump under way either, so a
    // continuation that re-arms itself on a finished task cannot spin a single frame forever.
    std::shared_ptr<TaskStateBase> self = shared_from_this();
    TaskScheduler::EnqueueNextPump([self, cb = std::move(callback)] { cb(*self); });
}

void TaskStateBase::AddHook(Callback hook) {
    if (IsCompleted()) {
        hook(*this);
    } else {
        mHooks.push_back(std::move(hook));
    }
}

}  // namespace engine
