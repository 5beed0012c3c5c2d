#pragma once

#include "ads/ApplovingMaxAdsTypes.h"
#include "ads/IApplovinMaxAd.h"

namespace engine {
class Transform;
}

namespace brenlow::ads {

/// Makes the mediation ad objects, so the provider never names their classes.
class IApplovinMaxAdsFactory {
public:
    virtual ~IApplovinMaxAdsFactory() = default;
    /// The ad object of `adType` on a new object under `parent`; null for a value outside the enumeration.
    virtual IApplovinMaxAd* CreateAdInstance(ApplovingMaxAdsTypes adType, engine::Transform* parent) = 0;
};

}  // namespace brenlow::ads
