#pragma once

#include <memory>

#include "sdk/firebase/IFirebase.h"

namespace sdk {

/// The remote-analytics SDK in use: the desktop stand-in with the current settings unless another was set.
class Firebase {
public:
    Firebase() = delete;
    /// The SDK in use (never null; made on first use).
    static IFirebase& Current();
    /// Uses `sdk` from now on (null: a new desktop stand-in on next use).
    static void Set(std::shared_ptr<IFirebase> sdk);
};

}  // namespace sdk
