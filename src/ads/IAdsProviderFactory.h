#pragma once

#include "ads/AdsProviderTypes.h"
#include "ads/IAdsProvider.h"

namespace engine {
class Transform;
}

namespace brenlow::ads {

/// Makes ad providers by type, so the ad manager never names a provider class.
class IAdsProviderFactory {
public:
    virtual ~IAdsProviderFactory() = default;
    /// A provider of `needType` on a new object under `parent`; null when that type has no implementation.
    virtual IAdsProvider* CreateAdsProvider(AdsProviderTypes needType, engine::Transform* parent) = 0;
};

}  // namespace brenlow::ads
