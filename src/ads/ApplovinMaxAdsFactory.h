#pragma once

#include "ads/IApplovinMaxAdsFactory.h"

namespace brenlow::ads {

/// Makes each mediation ad object on its own object "ApplovingMaxAd_<format>" under the parent.
class ApplovinMaxAdsFactory : public IApplovinMaxAdsFactory {
public:
    IApplovinMaxAd* CreateAdInstance(ApplovingMaxAdsTypes adType, engine::Transform* parent) override;
};

}  // namespace brenlow::ads
