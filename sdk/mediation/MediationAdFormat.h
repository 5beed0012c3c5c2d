#pragma once

#include <string_view>

namespace sdk {

/// The ad formats the mediation SDK serves.
enum class MediationAdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };

/// "interstitial", "rewarded" or "banner" (the texts of the SDK's records).
constexpr std::string_view MediationAdFormatName(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Interstitial: return "interstitial";
        case MediationAdFormat::Rewarded: return "rewarded";
        case MediationAdFormat::Banner: return "banner";
    }
    return "unknown";
}

}  // namespace sdk
