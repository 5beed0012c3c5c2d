#pragma once

#include <string>

#include "sdk/mediation/MediationAdInfo.h"

namespace brenlow::ads {

/// The revenue of one paid impression, as the three mediation ad objects report it: one log line
/// (without the ad unit id, a build setting) and the ad-targeting revenue event in USD.
class AdRevenueReport {
public:
    AdRevenueReport() = delete;
    /// Reports `info`'s revenue; `logPrefix` names the ad object ("[ApplovinMaxAdBanner]", …).
    static void Paid(const std::string& logPrefix, const sdk::MediationAdInfo& info, const std::string& countryCode);
};

}  // namespace brenlow::ads
