#pragma once

#include <memory>

#include "sdk/locale/IPlatformBridge.h"

namespace sdk {

/// The device bridge in use: the desktop bridge unless another was set.
class PlatformBridge {
public:
    /// The bridge in use (never null).
    static IPlatformBridge& Current();
    /// Uses `bridge` from now on (null: back to the desktop bridge).
    static void Set(std::shared_ptr<IPlatformBridge> bridge);
};

}  // namespace sdk
