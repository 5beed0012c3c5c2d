/*
 * Runs one banner ad unit through the mediation SDK. Init connects the callbacks and creates the
 * banner, and after that Show and Hide only switch its visibility. A single flag remembers whether
 * it is visible, so repeated calls do not reach the SDK again.
 */
#include "ads/ApplovinMaxAdBanner.h"

#include "ads/AdRevenueReport.h"
#include "ads/ApplovinMaxAdsProvider.h"
#include "engine/log/Log.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::ads {

std::string ApplovinMaxAdBanner::AdUnitId() const { return game::BuildSettings::Current().ApplovinMaxAdBanner_AD_UNIT_ID; }

void ApplovinMaxAdBanner::Init() {
    // Existing connections mean Init has already run; running on would create the banner again and
    // connect OnRevenuePaid twice, reporting one paid impression two times.
    if (!mConnections.empty()) return;
    sdk::IMediationSdk& sdk = ApplovinMaxAdsProvider::Sdk();
    sdk::MediationAdCallbacks& callbacks = sdk.Callbacks(sdk::MediationAdFormat::Banner);
    mConnections.push_back(callbacks.OnAdLoadedEvent().Connect(this, &ApplovinMaxAdBanner::OnLoaded));
    mConnections.push_back(callbacks.OnAdRevenuePaidEvent().Connect(this, &ApplovinMaxAdBanner::OnRevenuePaid));
    const std::string unit = AdUnitId();
    sdk.CreateBanner(unit, sdk::IMediationSdk::BannerPosition::BottomCenter);
    sdk.SetBannerExtraParameter(unit, "adaptive_banner", game::GlobalGameData::Ads_AdaptiveBannerActive() ? "true" : "false");
    sdk.SetBannerBackgroundColor(unit, {0, 0, 0, 0});
}

void ApplovinMaxAdBanner::Show(const std::string& /*placement*/, std::function<void(AdShowResTypes)> complete) {
    if (!mBannerShowNow) {
        engine::Log::Info("[ApplovinBanner] start show");
        ApplovinMaxAdsProvider::Sdk().ShowBanner(AdUnitId());
        engine::Log::Info("[ApplovinBanner] showed");
        mBannerShowNow = true;
    }
    // A banner has no end to wait for, so the caller is answered at once, also when the banner was
    // already visible.
    if (complete) complete(AdShowResTypes::Watched);
}

void ApplovinMaxAdBanner::Hide() {
    if (!mBannerShowNow) return;
    ApplovinMaxAdsProvider::Sdk().HideBanner(AdUnitId());
    mBannerShowNow = false;
}

void ApplovinMaxAdBanner::OnLoaded(const sdk::MediationAdInfo& /*info*/) {}

void ApplovinMaxAdBanner::OnRevenuePaid(const sdk::MediationAdInfo& info) {
    if (info.adUnitIdentifier != AdUnitId()) return;
    AdRevenueReport::Paid("[ApplovinMaxAdBanner]", info, ApplovinMaxAdsProvider::Sdk().Configuration().countryCode);
}

}  // namespace brenlow::ads
