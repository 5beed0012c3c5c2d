#pragma once

#include <string_view>

namespace brenlow::ads {

/// The kind of an ad; the numbers reach storage and analytics.
enum class AdTypes { Rewarded = 0, Interstitial = 1, Banner = 2 };

/// The enumerator name of an ad type ("" for a value outside the enumeration).
constexpr std::string_view AdTypesName(AdTypes type) {
    switch (type) {
        case AdTypes::Rewarded: return "Rewarded";
        case AdTypes::Interstitial: return "Interstitial";
        case AdTypes::Banner: return "Banner";
    }
    return "";
}

}  // namespace brenlow::ads
