#pragma once

#include <string_view>

namespace brenlow::ads {

/// The format of one mediation ad object.
enum class ApplovingMaxAdsTypes { Interstitial = 0, Rewarded = 1, Banner = 2 };

/// The enumerator name of a format ("" for a value outside the enumeration).
constexpr std::string_view ApplovingMaxAdsTypesName(ApplovingMaxAdsTypes type) {
    switch (type) {
        case ApplovingMaxAdsTypes::Interstitial: return "Interstitial";
        case ApplovingMaxAdsTypes::Rewarded: return "Rewarded";
        case ApplovingMaxAdsTypes::Banner: return "Banner";
    }
    return "";
}

}  // namespace brenlow::ads
