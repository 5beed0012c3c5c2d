#pragma once

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/firebase/FirebaseParameter.h"

namespace brenlow::analytics::adstargeting {

/// One ad-targeting event waiting for the remote-analytics SDK: without parameters, with one
/// parameter of any value (sent when it is a double, a 32- or 64-bit integer or a text), or with a
/// list of typed parameters.
struct FirebaseEvent {
    /// The event name.
    std::string eventName;
    /// The one parameter's name; empty for none.
    std::string paramName;
    /// The one parameter's value.
    std::any paramValue;
    /// The list of parameters, when the event has one.
    std::optional<std::vector<sdk::FirebaseParameter>> parameters;

    FirebaseEvent() = default;
    /// An event without parameters.
    explicit FirebaseEvent(std::string name) : eventName(std::move(name)) {}
    /// An event with one parameter.
    FirebaseEvent(std::string name, std::string parameterName, std::any parameterValue)
        : eventName(std::move(name)), paramName(std::move(parameterName)), paramValue(std::move(parameterValue)) {}
    /// An event with a list of parameters.
    FirebaseEvent(std::string name, std::vector<sdk::FirebaseParameter> list)
        : eventName(std::move(name)), parameters(std::move(list)) {}
};

}  // namespace brenlow::analytics::adstargeting
