#pragma once

#include <memory>

#include "sdk/appsflyer/IAppsFlyer.h"

namespace sdk {

/// The attribution SDK in use: the desktop stand-in with the current settings unless another was set.
class AppsFlyer {
public:
    AppsFlyer() = delete;
    /// The SDK in use (never null; made on first use).
    static IAppsFlyer& Current();
    /// Uses `sdk` from now on (null: a new desktop stand-in on next use).
    static void Set(std::shared_ptr<IAppsFlyer> sdk);
};

}  // namespace sdk
