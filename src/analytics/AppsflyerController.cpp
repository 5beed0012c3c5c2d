/*
 * Starts the attribution SDK once and passes its answer on as a class-wide flag, the completion of
 * the ordered start's tasks and an event. Awake settles which controller is the registered one,
 * InitService connects to the SDK's answer before starting it, and OnStartResponse publishes the
 * outcome. The flag is static, so it outlives the controller until the engine's reset clears it.
 */
#include "analytics/AppsflyerController.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "sdk/appsflyer/AppsFlyer.h"

namespace brenlow::analytics {

engine::OwnedEvent<AppsflyerController, bool> AppsflyerController::OnInitEvent;

void AppsflyerController::ResetState() { sIsInited = false; }

void AppsflyerController::Awake() {
    if (instance && instance != this) {
        // InitService reads this flag, so a duplicate that still gets its turn completes at once
        // and starts nothing.
        mDuplicate = true;
        engine::Log::Warning("[AppsflyerController] a second controller removes itself");
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
    // Only a root object can be kept across scene loads; a child lives as long as its root.
    if (!GetTransform()->Parent()) engine::DontDestroyOnLoad(GetGameObject());
    mIsInstallSession = game::GlobalGameData::IsInstallSession();
}

void AppsflyerController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Task<void> AppsflyerController::InitService(engine::CancellationToken token) {
    if (mDuplicate) return engine::Task<void>::FromResult();
    if (!mStartRequested) {
        mStartRequested = true;
        sdk::IAppsFlyer& sdk = sdk::AppsFlyer::Current();
        // Connected before StartSDK, so an answer raised inside that call is not missed.
        mStartConnection = sdk.OnStartResponseEvent().Connect(this, &AppsflyerController::OnStartResponse);
        sdk.SetIsDebug(false);
        sdk.InitSDK(game::BuildSettings::Current().DEV_KEY, engine::Application::Identifier());
        sdk.StartSDK();
        engine::Log::Info("[AppsflyerController] startSDK");
    }
    return mInitTasks.Next(token);
}

void AppsflyerController::OnStartResponse(bool started) {
    mStartConnection.Disconnect();
    // Set before the tasks and the event, so whoever they wake already reads the outcome from
    // IsInited.
    sIsInited = started;
    if (!started) engine::Log::Error("[AppsflyerController] the SDK did not start; attribution events are not sent");
    // A failed start completes the tasks as well; the ordered start does not wait for a success.
    mInitTasks.SetReady();
    OnInitEvent.Invoke(started);
}

[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&AppsflyerController::ResetState);

}  // namespace brenlow::analytics
