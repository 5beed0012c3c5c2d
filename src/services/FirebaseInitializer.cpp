/*
 * Settles one yes or no answer about the SDK and hands it to callers that wait or ask later.
 * InitService starts the dependency check. The check's answer, a cancelled token and OnDestroy all
 * lead to Finish, and mInited lets only the first of them count. Finish answers the queued
 * callbacks, then completes the tasks handed out by mInitTasks.
 */
#include "services/FirebaseInitializer.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "sdk/firebase/Firebase.h"

namespace brenlow::services {

void FirebaseInitializer::Awake() {
    if (s_instance && s_instance != this) {
        engine::Log::Warning("[Firebase] a second FirebaseInitializer removes itself");
        // Set before Destroy, so that InitService and OnDestroy do nothing for this copy.
        mDuplicate = true;
        engine::Destroy(GetGameObject());
        return;
    }
    s_instance = this;
}

void FirebaseInitializer::OnDestroy() {
    if (mDuplicate) return;
    // Callers still waiting hear that the SDK is not to be used rather than nothing at all.
    if (!mInited) Finish(false);
    if (s_instance == this) s_instance = nullptr;
}

void FirebaseInitializer::CheckCanUseFirebase(std::function<void(bool canUse)> callback) {
    if (!callback) return;
    FirebaseInitializer* initializer = s_instance;
    if (!initializer) {
        engine::Log::Warning("[Firebase] no FirebaseInitializer in the scene; Firebase is not used");
        callback(false);
        return;
    }
    if (!initializer->mInited) {
        // Finish empties this list and answers in the order of asking.
        initializer->mCheckCanUseCallbacksList.push_back(std::move(callback));
        return;
    }
    callback(initializer->mCanUseFirebase);
}

engine::Task<void> FirebaseInitializer::InitService(engine::CancellationToken token) {
    if (mDuplicate) return engine::Task<void>::FromResult();
    if (!mCheckStarted && !mInited) {
        // A second InitService call finds this set and only takes another task, so the check is
        // started once.
        mCheckStarted = true;
        if (token.IsCancellationRequested()) {
            engine::Log::Warning("[Firebase] the start was cancelled before the dependency check; Firebase is not used in this run");
            Finish(false);
            return mInitTasks.Next(token);
        }
        engine::Ref<FirebaseInitializer> self(this);
        // The continuation is bound to the token: after a cancellation its answer changes nothing.
        sdk::Firebase::Current().CheckAndFixDependenciesAsync([self, token](sdk::DependencyStatus status) {
            FirebaseInitializer* initializer = self.Get();
            if (token.IsCancellationRequested() || !initializer || initializer->mInited) return;
            if (status == sdk::DependencyStatus::Available) {
                engine::Log::Info("[Firebase] Dependencies correct");
                initializer->Finish(true);
            } else {
                engine::Log::Error("Could not resolve all Firebase dependencies: " + std::string(sdk::DependencyStatusName(status)));
                initializer->Finish(false);
            }
        });
        // If the check has already answered, mInited turns this handler into a no-op.
        mCancelRegistration = token.Register([self] {
            FirebaseInitializer* initializer = self.Get();
            if (!initializer || initializer->mInited) return;
            engine::Log::Warning("[Firebase] the dependency check was cancelled; Firebase is not used in this run");
            initializer->Finish(false);
        });
    }
    return mInitTasks.Next(token);
}

void FirebaseInitializer::Finish(bool canUse) {
    // Both fields are written before any callback runs, so CheckCanUseFirebase called from inside
    // one takes its direct path.
    mInited = true;
    mCanUseFirebase = canUse;
    mCancelRegistration.Unregister();
    // A callback may ask again; it is answered at once, as the check has ended.
    std::vector<std::function<void(bool)>> waiting;
    // The loop runs over a local list, which no callback can change.
    waiting.swap(mCheckCanUseCallbacksList);
    for (const auto& callback : waiting) callback(canUse);
    // Comes last, so the start-up order moves on only after the waiting callers have their answer.
    mInitTasks.SetReady();
}

}  // namespace brenlow::services
