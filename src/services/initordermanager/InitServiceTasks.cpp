#include "services/initordermanager/InitServiceTasks.h"

#include <utility>

namespace brenlow::services::initordermanager {

InitServiceTasks::~InitServiceTasks() {
    std::vector<Waiter> waiting;
    waiting.swap(mWaiting);
    for (Waiter& w : waiting) {
        w.registration.Unregister();
        w.done.SetCanceled();
    }
}

engine::Task<void> InitServiceTasks::Next(engine::CancellationToken token) {
    Waiter waiter;
    engine::Task<void> task = waiter.done.GetTask();
    if (mReady) {
        waiter.done.SetResult();
        return task;
    }
    if (token.IsCancellationRequested()) {
        waiter.done.SetCanceled();
        return task;
    }
    // The registration holds its own copy of the source, so a cancellation after this service is
    // gone still ends the task; SetReady takes the registration back.
    waiter.registration = token.Register([done = waiter.done] { done.SetCanceled(); });
    mWaiting.push_back(std::move(waiter));
    return task;
}

void InitServiceTasks::SetReady() {
    mReady = true;
    std::vector<Waiter> waiting;
    waiting.swap(mWaiting);
    for (Waiter& w : waiting) {
        w.registration.Unregister();
        w.done.SetResult();
    }
}

}  // namespace brenlow::services::initordermanager
