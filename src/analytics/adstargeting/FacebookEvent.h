#pragma once

#include <any>
#include <string>
#include <utility>

namespace brenlow::analytics::adstargeting {

/// One ad-targeting event waiting for the social SDK: an app event with its name, at most one
/// parameter and a value to sum, or a paid ad impression (sent as a purchase).
struct FacebookEvent {
    /// The event name.
    std::string eventName;
    /// The one parameter's name; empty for none.
    std::string paramName;
    /// The parameter's value.
    std::any paramValue;
    /// The value to sum; 0 for none.
    float valueToSum = 0;

    /// True for a paid ad impression.
    bool isAdRevenue = false;
    /// Its revenue in USD.
    double revenue = 0;
    /// The ad unit that earned it (a build setting: never logged).
    std::string adUnitIdentifier;
    /// The network that filled it.
    std::string networkName;
    /// Where it was earned (the country code).
    std::string location;

    FacebookEvent() = default;
    /// An app event with one parameter.
    FacebookEvent(std::string name, std::string parameterName, std::any parameterValue, float value)
        : eventName(std::move(name)), paramName(std::move(parameterName)), paramValue(std::move(parameterValue)), valueToSum(value) {}
    /// An app event without parameters.
    FacebookEvent(std::string name, float value) : eventName(std::move(name)), valueToSum(value) {}
    /// A paid ad impression.
    static FacebookEvent AdRevenue(double revenue, std::string adUnitIdentifier, std::string networkName, std::string location) {
        FacebookEvent e;
        e.isAdRevenue = true;
        e.revenue = revenue;
        e.adUnitIdentifier = std::move(adUnitIdentifier);
        e.networkName = std::move(networkName);
        e.location = std::move(location);
        return e;
    }
};

}  // namespace brenlow::analytics::adstargeting
