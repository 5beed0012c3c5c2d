#pragma once

#include <functional>
#include <string>

#include "ads/ApplovinMaxFullscreenAd.h"
#include "engine/routines/Routine.h"

namespace brenlow::ads {

/// The rewarded ad object. The outcome of a show comes from whether the ad was clicked and whether
/// the reward came: both ClickAndWatch, the click alone Clicked, the reward alone Watched, neither
/// Canceled (NotReady for a failed display). Some networks deliver the reward just after hidden, so a
/// reward is still accepted up to RewardGraceSeconds after hidden; callbacks outside a show change
/// nothing.
class ApplovinMaxAdRewarded : public ApplovinMaxFullscreenAd {
public:
    /// How long after hidden a reward still counts.
    static constexpr double RewardGraceSeconds = 1.0;

    void Show(const std::string& placement, std::function<void(AdShowResTypes)> complete) override;

protected:
    sdk::MediationAdFormat Format() const override { return sdk::MediationAdFormat::Rewarded; }
    std::string AdUnitId() const override;
    const char* LogPrefix() const override { return "[ApplovinMaxAdRewarded]"; }
    const char* LoadFailedText() const override { return "[ApplovinMaxAdRewarded] Rewarded ad failed to load with error code: "; }
    const char* LoadedText() const override { return "[ApplovinMaxAdRewarded] Rewarded ad loaded; "; }
    void SubscribeShowCallbacks(sdk::MediationAdCallbacks& callbacks, std::vector<engine::EventConnection>& connections) override;

private:
    engine::Routine ShowRoutine(std::string placement, std::function<void(AdShowResTypes)> complete);
    bool InShow(const sdk::MediationAdInfo& info) const { return mShowing && !mShowDone && Mine(info); }
    bool Ended() const;
    void OnClicked(const sdk::MediationAdInfo& info);
    void OnReward(const sdk::MediationReward& reward, const sdk::MediationAdInfo& info);
    void OnDisplayed(const sdk::MediationAdInfo& info);
    void OnHidden(const sdk::MediationAdInfo& info);
    void OnDisplayFailed(const sdk::MediationError& error, const sdk::MediationAdInfo& info);

    bool mShowDone = false;
    AdShowResTypes mShowRes = AdShowResTypes::NotReady;
    bool mWasClick = false;
    bool mWasReward = false;
    bool mHidden = false;
    double mHiddenAt = 0;
};

}  // namespace brenlow::ads
