#pragma once

#include <cstdint>
#include <string>

namespace sdk {

/// What the analytics SDK is activated with.
struct AppMetricaConfig {
    /// The application's API key (a build setting; never logged or written anywhere).
    std::string ApiKey;
    /// Seconds in the background after which a new session begins.
    std::uint32_t SessionTimeoutSec = 10;
    /// The SDK's own logging.
    bool Logs = false;
    /// Treat the first activation as an application update (set outside the install session).
    bool HandleFirstActivationAsUpdate = false;
    /// Whether collected statistics are sent at all.
    bool StatisticsSending = true;
    /// Whether the device location is collected.
    bool LocationTracking = false;
};

}  // namespace sdk
