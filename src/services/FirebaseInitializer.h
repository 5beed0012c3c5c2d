#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tasks/CancellationTokenRegistration.h"
#include "services/initordermanager/IInitOrderService.h"
#include "services/initordermanager/InitServiceTasks.h"

namespace brenlow::services {

/// Checks, at its turn in the ordered start, that the remote-analytics SDK can run on this device,
/// and tells every caller of CheckCanUseFirebase whether it may be used: those who ask before the
/// check ends when it ends, later ones at once. A check that cannot end (its start cancelled, the
/// initializer gone) answers false, so nobody waits for ever.
class FirebaseInitializer : public engine::Behaviour, public initordermanager::IInitOrderService {
public:
    /// The registered initializer, or null.
    static FirebaseInitializer* Instance() { return s_instance; }
    /// Calls `callback` with whether the SDK may be used: at once when the check has ended (and,
    /// with one warning line, with false when there is no initializer), otherwise when it ends.
    static void CheckCanUseFirebase(std::function<void(bool canUse)> callback);

    /// Runs the dependency check; completes when it has ended (or at once when `token` is cancelled).
    engine::Task<void> InitService(engine::CancellationToken token) override;

    /// True once the check has ended.
    bool Inited() const { return mInited; }
    /// True when the check found the SDK usable.
    bool CanUseFirebase() const { return mCanUseFirebase; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Finish(bool canUse);

    static inline FirebaseInitializer* s_instance = nullptr;
    bool mDuplicate = false;
    bool mCheckStarted = false;
    bool mInited = false;
    bool mCanUseFirebase = false;
    std::vector<std::function<void(bool)>> mCheckCanUseCallbacksList;
    initordermanager::InitServiceTasks mInitTasks;
    engine::CancellationTokenRegistration mCancelRegistration;
};

}  // namespace brenlow::services
