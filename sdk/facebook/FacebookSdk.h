#pragma once

#include <memory>

#include "sdk/facebook/IFacebookSdk.h"

namespace sdk {

/// The social SDK in use: the desktop stand-in with the current settings unless another was set.
class FacebookSdk {
public:
    FacebookSdk() = delete;
    /// The SDK in use (never null; made on first use).
    static IFacebookSdk& Current();
    /// Uses `sdk` from now on (null: a new desktop stand-in on next use).
    static void Set(std::shared_ptr<IFacebookSdk> sdk);
};

}  // namespace sdk
