#pragma once

#include <string_view>

namespace sdk {

/// The remote-analytics SDK's standard event and parameter names the game uses.
struct FirebaseAnalyticsNames {
    /// The standard purchase event (the game reports ad revenue with it).
    static constexpr std::string_view EventPurchase = "purchase";
    /// Its amount (a double).
    static constexpr std::string_view ParameterValue = "value";
    /// Its currency code.
    static constexpr std::string_view ParameterCurrency = "currency";
    /// The ad unit that earned it (an identifier of the build).
    static constexpr std::string_view ParameterAdUnitName = "ad_unit_name";
    /// Where it was earned (the country code).
    static constexpr std::string_view ParameterLocation = "location_id";
};

}  // namespace sdk
