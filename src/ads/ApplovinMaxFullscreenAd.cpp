/*
 * Runs the load cycle shared by the full-screen ad formats. Init subscribes to the SDK and starts
 * the first load; a failure starts another after a growing delay, and a success resets the count
 * and stores the ad's network and creative. Derived classes supply the format, ad unit and show
 * callbacks, and can start a load themselves through StartLoad.
 */
#include "ads/ApplovinMaxFullscreenAd.h"

#include <algorithm>
#include <cmath>

#include "ads/AdRevenueReport.h"
#include "ads/ApplovinMaxAdsProvider.h"
#include "engine/log/Log.h"
#include "engine/routines/WaitRealtime.h"

namespace brenlow::ads {

// Clamping keeps the exponent within 0 to 6: one failure gives 2 seconds, three give 8, and six or
// more stay at 64.
double ApplovinMaxFullscreenAd::RetryDelay(int failures) { return std::pow(2.0, std::min(6, std::max(0, failures))); }

sdk::IMediationSdk& ApplovinMaxFullscreenAd::Sdk() { return ApplovinMaxAdsProvider::Sdk(); }

void ApplovinMaxFullscreenAd::Init() {
    // Existing connections mark the object as initialised, so a second Init neither doubles the
    // callbacks nor starts another load.
    if (!mConnections.empty()) return;
    sdk::MediationAdCallbacks& callbacks = Sdk().Callbacks(Format());
    mConnections.push_back(callbacks.OnAdLoadedEvent().Connect(this, &ApplovinMaxFullscreenAd::OnLoaded));
    mConnections.push_back(callbacks.OnAdLoadFailedEvent().Connect(this, &ApplovinMaxFullscreenAd::OnLoadFailed));
    mConnections.push_back(callbacks.OnAdRevenuePaidEvent().Connect(this, &ApplovinMaxFullscreenAd::OnRevenuePaid));
    SubscribeShowCallbacks(callbacks, mConnections);
    StartLoad(0);
}

void ApplovinMaxFullscreenAd::StartLoad(double delay) {
    if (mLoad.IsRunning()) StopRoutine(mLoad);
    mLoad = StartRoutine(LoadAfter(delay));
}

engine::Routine ApplovinMaxFullscreenAd::LoadAfter(double delay) {
    if (delay > 0) co_await engine::WaitRealtime(delay);  // the SDK retries on real time, paused game or not
    engine::Log::Info(std::string(LogPrefix()) + " StartLoad after delay:" + std::to_string(static_cast<int>(delay)));
    Sdk().LoadAd(Format(), AdUnitId());
}

void ApplovinMaxFullscreenAd::OnLoaded(const sdk::MediationAdInfo& info) {
    if (!Mine(info)) return;
    engine::Log::Info(LoadedText());
    mNetworkName = info.networkName;
    mCreativeID = info.creativeIdentifier;
    mRetryAttempt = 0;
}

void ApplovinMaxFullscreenAd::OnLoadFailed(const std::string& adUnit, const sdk::MediationError& error) {
    if (adUnit != AdUnitId()) return;
    engine::Log::Info(std::string(LoadFailedText()) + std::string(sdk::MediationError::CodeName(error.code)) + "; msg:" + error.message);
    // Counted before the delay is computed, so the first failure waits 2 seconds, not 1.
    ++mRetryAttempt;
    StartLoad(RetryDelay(mRetryAttempt));
}

bool ApplovinMaxFullscreenAd::CanShow() { return Sdk().IsAdReady(Format(), AdUnitId()); }

// The stored name outlives the ad it came from, so it is given out only while the SDK reports an
// ad ready.
std::string ApplovinMaxFullscreenAd::NetworkName() { return CanShow() ? mNetworkName : std::string(); }

std::string ApplovinMaxFullscreenAd::CreativeID() { return CanShow() ? mCreativeID : std::string(); }

void ApplovinMaxFullscreenAd::OnRevenuePaid(const sdk::MediationAdInfo& info) {
    if (!Mine(info)) return;
    AdRevenueReport::Paid(LogPrefix(), info, Sdk().Configuration().countryCode);
}

}  // namespace brenlow::ads
