#pragma once

#include "ads/IAdsProviderFactory.h"

namespace brenlow::ads {

/// The factory the ad manager asks for its provider: each provider lives on its own object
/// "AdsProvider_<type>" under the given parent.
class AdsProviderFactory : public IAdsProviderFactory {
public:
    /// A provider of `needType` on a new object under `parent`; null (the object stays) when the type
    /// has no implementation in this build.
    IAdsProvider* CreateAdsProvider(AdsProviderTypes needType, engine::Transform* parent) override;
};

}  // namespace brenlow::ads
