#pragma once

#include <functional>
#include <string>

#include "ads/AdShowResTypes.h"

namespace brenlow::ads {

/// One mediation ad object (interstitial, rewarded or banner): keeps an ad of its ad unit loaded and
/// turns the SDK's callbacks of one show into one outcome.
class IApplovinMaxAd {
public:
    virtual ~IApplovinMaxAd() = default;
    /// The ad network of the loaded ad; empty when none is loaded.
    virtual std::string NetworkName() = 0;
    /// The creative id of the loaded ad; empty when none is loaded.
    virtual std::string CreativeID() = 0;
    /// An ad is loaded and can be shown now.
    virtual bool CanShow() = 0;
    /// Shows the ad under a placement name; `complete` (may be empty) runs once with the outcome.
    virtual void Show(const std::string& placement, std::function<void(AdShowResTypes)> complete) = 0;
    /// Takes the ad off the screen (banners).
    virtual void Hide() = 0;
    /// Subscribes to the SDK and starts loading.
    virtual void Init() = 0;
};

}  // namespace brenlow::ads
