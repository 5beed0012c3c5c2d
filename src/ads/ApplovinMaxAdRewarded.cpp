/*
 * Shows a rewarded ad and works out the outcome from flags its callbacks leave behind. Show starts
 * a routine that clears the flags, asks the SDK for the ad and waits until Ended holds. Hidden
 * alone does not finish the wait: the reward may still be on its way, so Ended also looks at the
 * clock. The routine then combines the click and reward flags, falling back on mShowRes when
 * neither is set.
 */
#include "ads/ApplovinMaxAdRewarded.h"

#include "engine/log/Log.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/Time.h"
#include "game/state/BuildSettings.h"

namespace brenlow::ads {

std::string ApplovinMaxAdRewarded::AdUnitId() const { return game::BuildSettings::Current().ApplovinMaxAdRewarded_AD_UNIT_ID; }

void ApplovinMaxAdRewarded::SubscribeShowCallbacks(sdk::MediationAdCallbacks& callbacks,
                                                   std::vector<engine::EventConnection>& connections) {
    connections.push_back(callbacks.OnAdDisplayedEvent().Connect(this, &ApplovinMaxAdRewarded::OnDisplayed));
    connections.push_back(callbacks.OnAdClickedEvent().Connect(this, &ApplovinMaxAdRewarded::OnClicked));
    connections.push_back(callbacks.OnAdHiddenEvent().Connect(this, &ApplovinMaxAdRewarded::OnHidden));
    connections.push_back(callbacks.OnAdDisplayFailedEvent().Connect(this, &ApplovinMaxAdRewarded::OnDisplayFailed));
    connections.push_back(callbacks.OnAdReceivedRewardEvent().Connect(this, &ApplovinMaxAdRewarded::OnReward));
}

void ApplovinMaxAdRewarded::Show(const std::string& placement, std::function<void(AdShowResTypes)> complete) {
    if (mShowing) {
        engine::Log::Warning("[ApplovinMaxAdRewarded] Show while a show runs; answered Canceled");
        if (complete) complete(AdShowResTypes::Canceled);
        return;
    }
    StartRoutine(ShowRoutine(placement, std::move(complete)));
}

bool ApplovinMaxAdRewarded::Ended() const {
    // A failed display or a missing ad ends the show directly, with no grace time.
    if (mShowDone) return true;
    // Closed: done once the reward is in, or when it had its grace time to come.
    return mHidden && (mWasReward || engine::Time::RealtimeSinceStartup() - mHiddenAt >= RewardGraceSeconds - 1e-9);
}

engine::Routine ApplovinMaxAdRewarded::ShowRoutine(std::string placement, std::function<void(AdShowResTypes)> complete) {
    mShowing = true;
    mShowDone = false;
    mWasClick = false;
    mWasReward = false;
    mHidden = false;
    mShowRes = AdShowResTypes::NotReady;
    if (CanShow()) {
        engine::Log::Info("[ApplovinMaxAdRewarded] Showing;");
        Sdk().ShowAd(Format(), AdUnitId(), placement);
    } else {
        mShowDone = true;
        engine::Log::Info("[ApplovinMaxAdRewarded] Ad not ready");
    }
    auto ended = [this] { return Ended(); };
    co_await engine::WaitUntil(ended);
    mShowDone = true;
    // Cleared before the callback, so that the callback may start the next show.
    mShowing = false;
    AdShowResTypes result = mShowRes;
    // The flags outrank mShowRes, which counts only when there was neither click nor reward.
    if (mWasClick && mWasReward) {
        result = AdShowResTypes::ClickAndWatch;
    } else if (mWasClick) {
        result = AdShowResTypes::Clicked;
    } else if (mWasReward) {
        result = AdShowResTypes::Watched;
    }
    if (complete) complete(result);
}

void ApplovinMaxAdRewarded::OnClicked(const sdk::MediationAdInfo& info) {
    if (!InShow(info) || mHidden) return;
    engine::Log::Info("[ApplovinMaxAdRewarded] Rewarded ad clicked");
    mWasClick = true;
}

void ApplovinMaxAdRewarded::OnReward(const sdk::MediationReward& /*reward*/, const sdk::MediationAdInfo& info) {
    // Unlike the other handlers that change the outcome, this one does not test mHidden, because a
    // reward within the grace time must still count.
    if (!InShow(info)) return;
    engine::Log::Info("Rewarded ad received reward");
    mWasReward = true;
}

void ApplovinMaxAdRewarded::OnDisplayed(const sdk::MediationAdInfo& info) {
    if (!InShow(info)) return;
    engine::Log::Info("[ApplovinMaxAdRewarded] Rewarded ad displayed");
}

void ApplovinMaxAdRewarded::OnHidden(const sdk::MediationAdInfo& info) {
    // A repeated hidden is ignored; it would request another load and restart the grace time.
    if (!InShow(info) || mHidden) return;
    engine::Log::Info("[ApplovinMaxAdRewarded] Rewarded ad hided");
    StartLoad(0);
    // Not final yet: if the reward comes during the grace time, the routine answers Watched
    // instead.
    if (!mWasClick && !mWasReward) mShowRes = AdShowResTypes::Canceled;
    mHidden = true;
    mHiddenAt = engine::Time::RealtimeSinceStartup();
}

void ApplovinMaxAdRewarded::OnDisplayFailed(const sdk::MediationError& error, const sdk::MediationAdInfo& info) {
    if (!InShow(info) || mHidden) return;
    engine::Log::Info("[ApplovinMaxAdRewarded] Rewarded ad failed to display with error code: " +
                      std::string(sdk::MediationError::CodeName(error.code)) + "; msg:" + error.message);
    StartLoad(0);
    mShowRes = AdShowResTypes::NotReady;
    mShowDone = true;
}

}  // namespace brenlow::ads
