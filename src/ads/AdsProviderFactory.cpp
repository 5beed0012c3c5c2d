#include "ads/AdsProviderFactory.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace brenlow::ads {

IAdsProvider* AdsProviderFactory::CreateAdsProvider(AdsProviderTypes needType, engine::Transform* parent) {
    const std::string name = "AdsProvider_" + std::string(AdsProviderTypesName(needType));
    engine::GameObject::Create(name, parent);
    switch (needType) {
        case AdsProviderTypes::Fake:
        case AdsProviderTypes::ApplovinMax:
        case AdsProviderTypes::Appodeal:
        case AdsProviderTypes::Huawei:
            break;
    }
    engine::Log::Warning("[AdsProviderFactory] no provider of type " + std::string(AdsProviderTypesName(needType)) +
                         " in this build");
    return nullptr;
}

}  // namespace brenlow::ads
