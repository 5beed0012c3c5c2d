#pragma once

#include <optional>
#include <string_view>

namespace brenlow::ads {

/// The kinds of ad provider the factory knows; the numbers reach configuration and analytics.
enum class AdsProviderTypes { Fake = 0, Appodeal = 1, ApplovinMax = 2, Huawei = 3 };

/// The enumerator name of a provider type ("" for a value outside the enumeration).
constexpr std::string_view AdsProviderTypesName(AdsProviderTypes type) {
    switch (type) {
        case AdsProviderTypes::Fake: return "Fake";
        case AdsProviderTypes::Appodeal: return "Appodeal";
        case AdsProviderTypes::ApplovinMax: return "ApplovinMax";
        case AdsProviderTypes::Huawei: return "Huawei";
    }
    return "";
}

/// The provider type of an enumerator name, or none.
constexpr std::optional<AdsProviderTypes> AdsProviderTypesFromName(std::string_view name) {
    for (AdsProviderTypes type : {AdsProviderTypes::Fake, AdsProviderTypes::Appodeal, AdsProviderTypes::ApplovinMax,
                                  AdsProviderTypes::Huawei})
        if (AdsProviderTypesName(type) == name) return type;
    return std::nullopt;
}

}  // namespace brenlow::ads
