/*
 * Builds a provider in two steps, a new object under the given parent and then the component that
 * matches the requested type, and leaves the caller to start the provider it gets back.
 */
#include "ads/AdsProviderFactory.h"

#include <string>

#include "ads/ApplovinMaxAdsFactory.h"
#include "ads/ApplovinMaxAdsProvider.h"
#include "ads/FakeAdsProvider.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace brenlow::ads {

AdsProviderFactory::AdsProviderFactory() : mApplovinMaxAdsFactory(std::make_unique<ApplovinMaxAdsFactory>()) {}

IAdsProvider* AdsProviderFactory::CreateAdsProvider(AdsProviderTypes needType, engine::Transform* parent) {
    const std::string typeName(AdsProviderTypesName(needType));
    engine::GameObject* go = engine::GameObject::Create("AdsProvider_" + typeName, parent);
    switch (needType) {
        case AdsProviderTypes::ApplovinMax: {
            auto* provider = go->AddComponent<ApplovinMaxAdsProvider>();
            // Only a raw pointer is handed over; ownership stays with this factory, so the pointer
            // is good only while the factory lives.
            provider->SetupDI(mApplovinMaxAdsFactory.get());
            return provider;
        }
        case AdsProviderTypes::Fake:
            return go->AddComponent<FakeAdsProvider>();
        // These known types share the warning and null result below with values outside the
        // enumeration.
        case AdsProviderTypes::Appodeal:
        case AdsProviderTypes::Huawei:
            break;
    }
    // The object stays, as an empty marker of the type that was asked for.
    engine::Log::Warning("[AdsProviderFactory] no provider of type " + (typeName.empty() ? std::string("?") : typeName) +
                         " in this build; ads are unavailable");
    return nullptr;
}

}  // namespace brenlow::ads
