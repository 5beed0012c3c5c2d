#pragma once

#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "services/initordermanager/IInitOrderService.h"
#include "services/initordermanager/InitServiceTasks.h"

namespace brenlow::analytics {

/// Starts the attribution SDK at its turn in the ordered start and tells the milestone events when
/// it is ready. One instance: a second controller destroys its own object when it is created. The
/// developer key is a build setting and is never logged.
class AppsflyerController : public engine::Behaviour, public services::initordermanager::IInitOrderService {
public:
    /// Raised once the SDK answered its start: true when it started, false when it could not.
    static engine::OwnedEvent<AppsflyerController, bool> OnInitEvent;

    /// The one instance, or null.
    static AppsflyerController* Instance() { return instance; }
    /// True once the SDK has started (for the rest of the process).
    static bool IsInited() { return sIsInited; }
    /// Forgets that the SDK started (a new process; the engine's reset).
    static void ResetState();

    /// Initialises and starts the SDK once; completes when the SDK answered the start (or at once
    /// when `token` is cancelled; a late answer still counts).
    engine::Task<void> InitService(engine::CancellationToken token) override;
    /// The install-session answer read when the controller was created.
    bool InstallSession() const { return mIsInstallSession; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStartResponse(bool started);

    static inline AppsflyerController* instance = nullptr;
    static inline bool sIsInited = false;
    bool mDuplicate = false;
    bool mIsInstallSession = false;
    bool mStartRequested = false;
    engine::EventConnection mStartConnection;
    services::initordermanager::InitServiceTasks mInitTasks;
};

}  // namespace brenlow::analytics
