#include "ads/ApplovinMaxAdsFactory.h"

#include <string>

#include "ads/ApplovinMaxAdBanner.h"
#include "ads/ApplovinMaxAdInterstitial.h"
#include "ads/ApplovinMaxAdRewarded.h"
#include "engine/core/GameObject.h"

namespace brenlow::ads {

IApplovinMaxAd* ApplovinMaxAdsFactory::CreateAdInstance(ApplovingMaxAdsTypes adType, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("ApplovingMaxAd_" + std::string(ApplovingMaxAdsTypesName(adType)), parent);
    switch (adType) {
        case ApplovingMaxAdsTypes::Interstitial: return go->AddComponent<ApplovinMaxAdInterstitial>();
        case ApplovingMaxAdsTypes::Rewarded: return go->AddComponent<ApplovinMaxAdRewarded>();
        case ApplovingMaxAdsTypes::Banner: return go->AddComponent<ApplovinMaxAdBanner>();
    }
    // A value outside the enumeration gives no ad; the object stays, as the factory's contract says.
    return nullptr;
}

}  // namespace brenlow::ads
