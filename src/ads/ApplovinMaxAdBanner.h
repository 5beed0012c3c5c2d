#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/IApplovinMaxAd.h"
#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "sdk/mediation/IMediationSdk.h"

namespace brenlow::ads {

/// The banner ad object: created at the bottom centre with the configuration's adaptive switch and a
/// transparent background, shown and hidden on request; its paid impressions are reported.
class ApplovinMaxAdBanner : public engine::Behaviour, public IApplovinMaxAd {
public:
    std::string NetworkName() override { return {}; }
    std::string CreativeID() override { return {}; }
    bool CanShow() override { return true; }
    void Show(const std::string& placement, std::function<void(AdShowResTypes)> complete) override;
    void Hide() override;
    void Init() override;

    /// True while the banner is on screen.
    bool BannerShowNow() const { return mBannerShowNow; }

private:
    std::string AdUnitId() const;
    void OnLoaded(const sdk::MediationAdInfo& info);
    void OnRevenuePaid(const sdk::MediationAdInfo& info);

    bool mBannerShowNow = false;
    std::vector<engine::EventConnection> mConnections;
};

}  // namespace brenlow::ads
