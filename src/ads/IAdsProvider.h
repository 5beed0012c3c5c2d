#pragma once

#include <functional>
#include <string>

#include "ads/AdShowResTypes.h"
#include "ads/AdTypes.h"
#include "ads/PlacementId.h"

namespace brenlow::ads {

/// One source of ads (the mediation provider, the fake provider). The ad manager reaches a provider
/// only through this interface. Providers are scene components; every callback runs on the main thread.
class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;

    /// Starts the provider; `complete` runs once it can be asked for ads.
    virtual void Init(std::function<void()> complete) = 0;
    /// The ad network of the loaded ad of that type; empty when unknown.
    virtual std::string GetNetworkName(AdTypes needAdType) = 0;
    /// The creative id of the loaded ad of that type; empty when unknown.
    virtual std::string GetCreativeID(AdTypes needAdType) = 0;
    /// Opens the provider's own debugging screen.
    virtual void ShowDebug() = 0;
    /// An ad of that type is loaded and can be shown now.
    virtual bool AdIsReady(PlacementId needPlacement, AdTypes needAdType) = 0;
    /// Shows an ad; `completeShowCallback` runs exactly once with the outcome.
    virtual void ShowAd(PlacementId needPlacement, AdTypes needAdType,
                        std::function<void(AdShowResTypes)> completeShowCallback) = 0;
    /// Shows the banner.
    virtual void ShowBanner() = 0;
    /// Hides the banner.
    virtual void HideBanner() = 0;
};

}  // namespace brenlow::ads
