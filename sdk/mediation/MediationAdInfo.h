#pragma once

#include <string>

#include "sdk/mediation/MediationAdFormat.h"

namespace sdk {

/// What the mediation SDK tells about one ad with its callbacks.
struct MediationAdInfo {
    /// The ad unit the ad was loaded for (a build setting: never logged or written).
    std::string adUnitIdentifier;
    MediationAdFormat format = MediationAdFormat::Interstitial;
    /// The ad network that filled the request.
    std::string networkName;
    /// The creative's identifier at that network.
    std::string creativeIdentifier;
    /// The placement the game named when showing it (empty before a show).
    std::string placement;
    /// Revenue of one impression, USD.
    double revenue = 0;
};

}  // namespace sdk
