/*
 * Passes milestone names to AppsFlyer after AppsflyerController has started, and lets Init's
 * caller go on whether the start succeeds or fails.
 */
#include "analytics/adstargeting/custom/CustomEventSender_Appsflyer.h"

#include <utility>

#include "analytics/AppsflyerController.h"
#include "sdk/appsflyer/AppsFlyer.h"

namespace brenlow::analytics::adstargeting::custom {

void CustomEventSender_Appsflyer::Init(std::function<void()> complete) {
    if (AppsflyerController::IsInited()) {
        mIsInited = true;
        if (complete) complete();
        return;
    }
    mInitCompleteCallback = std::move(complete);
    mInitConnection = AppsflyerController::OnInitEvent.Connect(this, [this](bool started) { OnInit(started); });
}

void CustomEventSender_Appsflyer::OnInit(bool started) {
    mInitConnection.Disconnect();
    // After a failed start this stays false, so SendEvent drops every name, yet `complete` still
    // runs.
    mIsInited = started;
    // Moved out and cleared first, so a callback that calls Init again keeps its newly stored one.
    std::function<void()> complete = std::move(mInitCompleteCallback);
    mInitCompleteCallback = nullptr;
    if (complete) complete();
}

void CustomEventSender_Appsflyer::SendEvent(const std::string& name) {
    if (mIsInited) sdk::AppsFlyer::Current().SendEvent(name, {});
}

}  // namespace brenlow::analytics::adstargeting::custom
