#pragma once

#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/CancellationTokenRegistration.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace brenlow::services::initordermanager {

/// The tasks a service's InitService hands out: each succeeds once the service is ready, or ends as
/// canceled when its own token is cancelled first, and a task asked for after either is complete at
/// once. Tasks still waiting when this goes (the service's object is destroyed) end as canceled, so
/// nobody waits for a service that is gone.
class InitServiceTasks {
public:
    InitServiceTasks() = default;
    /// Ends the tasks still waiting as canceled.
    ~InitServiceTasks();
    InitServiceTasks(const InitServiceTasks&) = delete;
    InitServiceTasks& operator=(const InitServiceTasks&) = delete;

    /// A task for one InitService call with `token`.
    engine::Task<void> Next(engine::CancellationToken token);
    /// The service is ready: every waiting task succeeds, and later ones succeed at once.
    void SetReady();
    /// True once SetReady was called.
    bool Ready() const { return mReady; }
    /// Tasks waiting.
    std::size_t Waiting() const { return mWaiting.size(); }

private:
    struct Waiter {
        engine::TaskCompletionSource<void> done;
        engine::CancellationTokenRegistration registration;
    };
    bool mReady = false;
    std::vector<Waiter> mWaiting;
};

}  // namespace brenlow::services::initordermanager
