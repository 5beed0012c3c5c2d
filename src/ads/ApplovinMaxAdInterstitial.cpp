/*
 * Shows an interstitial and turns the SDK's callbacks into one outcome for the caller. Show starts
 * a routine that asks the SDK for the ad and then waits on mShowDone. Meanwhile the click, hidden
 * and display-failure handlers write mShowRes, and the latter two end the wait. Handlers act only
 * while InShow holds, that is, between the start of the routine and the first ending event for
 * this ad.
 */
#include "ads/ApplovinMaxAdInterstitial.h"

#include "engine/log/Log.h"
#include "engine/routines/WaitUntil.h"
#include "game/state/BuildSettings.h"

namespace brenlow::ads {

std::string ApplovinMaxAdInterstitial::AdUnitId() const { return game::BuildSettings::Current().ApplovinMaxAdInterstitial_AD_UNIT_ID; }

void ApplovinMaxAdInterstitial::SubscribeShowCallbacks(sdk::MediationAdCallbacks& callbacks,
                                                       std::vector<engine::EventConnection>& connections) {
    connections.push_back(callbacks.OnAdDisplayedEvent().Connect(this, &ApplovinMaxAdInterstitial::OnDisplayed));
    connections.push_back(callbacks.OnAdClickedEvent().Connect(this, &ApplovinMaxAdInterstitial::OnClicked));
    connections.push_back(callbacks.OnAdHiddenEvent().Connect(this, &ApplovinMaxAdInterstitial::OnHidden));
    connections.push_back(callbacks.OnAdDisplayFailedEvent().Connect(this, &ApplovinMaxAdInterstitial::OnDisplayFailed));
}

void ApplovinMaxAdInterstitial::Show(const std::string& placement, std::function<void(AdShowResTypes)> complete) {
    if (mShowing) {
        // The ad manager lets one show run at a time; a second one here is answered without disturbing it.
        engine::Log::Warning("[ApplovinMaxAdInterstitial] Show while a show runs; answered Canceled");
        if (complete) complete(AdShowResTypes::Canceled);
        return;
    }
    StartRoutine(ShowRoutine(placement, std::move(complete)));
}

// Both parameters are taken by value because the routine outlives the call to Show; a reference to
// the caller's string could dangle after the wait.
engine::Routine ApplovinMaxAdInterstitial::ShowRoutine(std::string placement, std::function<void(AdShowResTypes)> complete) {
    mShowing = true;
    mShowDone = false;
    mShowRes = AdShowResTypes::Watched;  // a fresh outcome: nothing of an earlier ad carries over
    if (CanShow()) {
        engine::Log::Info("[ApplovinMaxAdInterstitial] Showing; ");
        Sdk().ShowAd(Format(), AdUnitId(), placement);
    } else {
        mShowRes = AdShowResTypes::NotReady;
        // With the flag already set, the wait below is satisfied without any callback, so a
        // missing ad leaves by the same path as a finished one.
        mShowDone = true;
        engine::Log::Info("[ApplovinMaxAdInterstitial] Ad not ready");
    }
    auto done = [this] { return mShowDone; };
    co_await engine::WaitUntil(done);
    // Cleared before the callback runs, so a callback that asks for another show is not answered
    // Canceled.
    mShowing = false;
    if (complete) complete(mShowRes);
}

void ApplovinMaxAdInterstitial::OnClicked(const sdk::MediationAdInfo& info) {
    if (!InShow(info)) return;
    engine::Log::Info("[ApplovinMaxAdInterstitial] OnClicked");
    // Provisional, since the ad is still open: OnHidden turns it into ClickAndWatch.
    mShowRes = AdShowResTypes::Clicked;
}

void ApplovinMaxAdInterstitial::OnDisplayed(const sdk::MediationAdInfo& info) {
    if (!InShow(info)) return;
    engine::Log::Info("[ApplovinMaxAdInterstitial] OnDisplayed");
}

void ApplovinMaxAdInterstitial::OnHidden(const sdk::MediationAdInfo& info) {
    if (!InShow(info)) return;
    engine::Log::Info("[ApplovinMaxAdInterstitial]  Interstitial dismissed");
    StartLoad(0);
    mShowRes = mShowRes == AdShowResTypes::Clicked ? AdShowResTypes::ClickAndWatch : AdShowResTypes::Watched;
    // From here InShow is false, so a click arriving before the routine resumes cannot alter the
    // result.
    mShowDone = true;
}

void ApplovinMaxAdInterstitial::OnDisplayFailed(const sdk::MediationError& error, const sdk::MediationAdInfo& info) {
    if (!InShow(info)) return;
    engine::Log::Info("[ApplovinMaxAdInterstitial] Interstitial failed to display with error code: " +
                      std::string(sdk::MediationError::CodeName(error.code)) + "; msg:" + error.message);
    StartLoad(0);
    mShowRes = AdShowResTypes::NotReady;
    mShowDone = true;
}

}  // namespace brenlow::ads
