#pragma once

#include <functional>
#include <string>

#include "ads/ApplovinMaxFullscreenAd.h"
#include "engine/routines/Routine.h"

namespace brenlow::ads {

/// The interstitial ad object. A show ends with hidden (Watched, or ClickAndWatch after a click) or a
/// display failure (NotReady). Each show starts from a clean outcome, and callbacks that come outside
/// a show, or after its end, change nothing: a late click of one ad never turns the next into a click.
class ApplovinMaxAdInterstitial : public ApplovinMaxFullscreenAd {
public:
    void Show(const std::string& placement, std::function<void(AdShowResTypes)> complete) override;

protected:
    sdk::MediationAdFormat Format() const override { return sdk::MediationAdFormat::Interstitial; }
    std::string AdUnitId() const override;
    const char* LogPrefix() const override { return "[ApplovinMaxAdInterstitial]"; }
    const char* LoadFailedText() const override {
        return "[ApplovinMaxAdInterstitial] Interstitial failed to load with error code: ";
    }
    const char* LoadedText() const override { return "[ApplovinMaxAdInterstitial] Interstitial loaded;"; }
    void SubscribeShowCallbacks(sdk::MediationAdCallbacks& callbacks, std::vector<engine::EventConnection>& connections) override;

private:
    engine::Routine ShowRoutine(std::string placement, std::function<void(AdShowResTypes)> complete);
    bool InShow(const sdk::MediationAdInfo& info) const { return mShowing && !mShowDone && Mine(info); }
    void OnClicked(const sdk::MediationAdInfo& info);
    void OnDisplayed(const sdk::MediationAdInfo& info);
    void OnHidden(const sdk::MediationAdInfo& info);
    void OnDisplayFailed(const sdk::MediationError& error, const sdk::MediationAdInfo& info);

    bool mShowDone = false;
    AdShowResTypes mShowRes = AdShowResTypes::NotReady;
};

}  // namespace brenlow::ads
