#pragma once

#include <memory>

#include "ads/IAdsProviderFactory.h"
#include "ads/IApplovinMaxAdsFactory.h"

namespace brenlow::ads {

/// The factory the ad manager asks for its provider: each provider lives on its own object
/// "AdsProvider_<type>" under the given parent.
class AdsProviderFactory : public IAdsProviderFactory {
public:
    /// A factory with its own maker of mediation ad objects.
    AdsProviderFactory();

    /// A provider of `needType` on a new object under `parent`; null (the object stays) when the type
    /// has no implementation in this build.
    IAdsProvider* CreateAdsProvider(AdsProviderTypes needType, engine::Transform* parent) override;

private:
    /// Handed to every mediation provider this factory makes; lives as long as the factory.
    std::unique_ptr<IApplovinMaxAdsFactory> mApplovinMaxAdsFactory;
};

}  // namespace brenlow::ads
