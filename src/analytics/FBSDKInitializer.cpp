/*
 * Runs one SDK initialisation at a time and shares its outcome among the callers that asked
 * meanwhile. InitFBSDK queues the callback and starts InitRoutine, queues it behind a running
 * attempt, or answers at once when the SDK is already initialised. The routine waits for the SDK's
 * completion handler or the deadline, and its AttemptEnd object then answers the queue. The
 * Attempt is shared with the handler, so an answer after the deadline still finds it alive and
 * goes to OnLateInit.
 */
#include "analytics/FBSDKInitializer.h"

#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/Time.h"
#include "game/state/BuildSettings.h"
#include "game/state/Routiner.h"
#include "sdk/facebook/FacebookSdk.h"
#include "services/initordermanager/ServicesInitOrderManager.h"

namespace brenlow::analytics {

/// One initialisation attempt as the SDK's completion handler and the routine share it.
struct FBSDKInitializer::Attempt {
    bool completed = false;  // the SDK ran its completion handler
    bool gaveUp = false;     // the routine stopped waiting for it
};

namespace {

// Ends an attempt however its routine stops (also when the runner is cleared): the flag goes down and
// every caller hears the outcome, false unless the SDK is initialised.
class AttemptEnd {
public:
    explicit AttemptEnd(std::vector<std::function<void(bool)>>& callbacks, bool& inProcess)
        : mCallbacks(callbacks), mInProcess(inProcess) {}
    AttemptEnd(const AttemptEnd&) = delete;
    AttemptEnd& operator=(const AttemptEnd&) = delete;
    ~AttemptEnd() {
        // The flag is already down when ResetState ran during the wait; the callers it forgot are
        // then not answered.
        if (!mInProcess) return;
        const bool inited = sdk::FacebookSdk::Current().IsInitialized();
        std::vector<std::function<void(bool)>> waiting;
        // The list is emptied and the flag lowered before anybody is called. A callback may call
        // InitFBSDK again: it then starts a new attempt or is answered at once, and its entry goes
        // to the shared list, not to the one this loop walks.
        waiting.swap(mCallbacks);
        mInProcess = false;
        for (const auto& callback : waiting) callback(inited);
    }

private:
    std::vector<std::function<void(bool)>>& mCallbacks;
    bool& mInProcess;
};

}  // namespace

std::vector<std::function<void(bool)>>& FBSDKInitializer::Callbacks() {
    static std::vector<std::function<void(bool)>> callbacks;
    return callbacks;
}

void FBSDKInitializer::ResetState() {
    initInProcess = false;
    Callbacks().clear();
}

void FBSDKInitializer::InitFBSDK(std::function<void(bool inited)> callback) {
    if (initInProcess) {
        if (callback) Callbacks().push_back(std::move(callback));
        return;
    }
    if (!sdk::FacebookSdk::Current().IsInitialized()) {
        if (callback) Callbacks().push_back(std::move(callback));
        // Raised before StartRoutine, so a call made before the routine's first step joins the
        // queue instead of starting a second attempt.
        initInProcess = true;
        game::Routiner::StartRoutine(InitRoutine());
        return;
    }
    if (callback) callback(true);
}

engine::Routine FBSDKInitializer::InitRoutine() {
    initInProcess = true;
    // Created before the first wait, so a routine stopped at either of its waits still answers
    // through the destructor.
    AttemptEnd end(Callbacks(), initInProcess);
    co_await engine::WaitFrame();
    sdk::IFacebookSdk& fb = sdk::FacebookSdk::Current();
    auto attempt = std::make_shared<Attempt>();
    fb.Init(
        game::BuildSettings::Current().FACEBOOK_APP_ID,
        [attempt] {
            attempt->completed = true;
            // An answer in time is left to the routine, so the application is activated by one of
            // the two, not by both.
            if (attempt->gaveUp) OnLateInit();
        },
        &FBSDKInitializer::OnHideUnity);
    // Measured on the real-time clock, not on game time, which OnHideUnity stops while the SDK
    // covers the game.
    const double deadline = engine::Time::RealtimeSinceStartup() +
                            services::initordermanager::ServicesInitOrderManager::TIMEOUTMILLISECONDS;
    auto ended = [attempt, deadline] { return attempt->completed || engine::Time::RealtimeSinceStartup() >= deadline; };
    co_await engine::WaitUntil(ended);
    // The handler tells only that the attempt ended, not that it succeeded, so a completed attempt
    // still has to ask IsInitialized.
    if (!attempt->completed) {
        attempt->gaveUp = true;
        engine::Log::Error("[FBSDKInitializer] Failed to Initialize the Facebook SDK: no answer within 3 s");
    } else if (fb.IsInitialized()) {
        fb.ActivateApp();
        engine::Log::Info("[FBSDKInitializer] Facebook SDK inited");
    } else {
        engine::Log::Error("[FBSDKInitializer] Failed to Initialize the Facebook SDK");
    }
    // `end` answers every caller in order and clears the flag as the routine ends.
}

// The callers of this attempt have been answered by now and are not called again.
void FBSDKInitializer::OnLateInit() {
    sdk::IFacebookSdk& fb = sdk::FacebookSdk::Current();
    if (!fb.IsInitialized()) return;
    fb.ActivateApp();
    engine::Log::Info("[FBSDKInitializer] Facebook SDK inited (late)");
}

void FBSDKInitializer::OnHideUnity(bool isGameShown) {
    engine::Log::Info(std::string("[FBSDKInitializer] the Facebook SDK ") + (isGameShown ? "shows the game again" : "covers the game"));
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

engine::Task<void> FBSDKInitializer::InitService(engine::CancellationToken token) {
    // Later calls share the first request even after it failed; a new attempt has to come through
    // InitFBSDK.
    if (!mRequested) {
        mRequested = true;
        // The attempt can outlive this object, so the callback looks it up through the Ref. The
        // outcome is ignored because a failure completes the tasks too.
        engine::Ref<FBSDKInitializer> self(this);
        InitFBSDK([self](bool) {
            if (FBSDKInitializer* initializer = self.Get()) initializer->mInitTasks.SetReady();
        });
    }
    return mInitTasks.Next(token);
}

[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&FBSDKInitializer::ResetState);

}  // namespace brenlow::analytics
