#pragma once

#include <memory>

#include "sdk/vibration/IVibration.h"

namespace sdk {

/// The vibration service in use: the desktop stand-in with its default settings unless another was set.
class Vibration {
public:
    /// The service in use (never null).
    static IVibration& Current();
    /// Uses `service` from now on (null: back to a desktop stand-in with default settings).
    static void Set(std::shared_ptr<IVibration> service);
};

}  // namespace sdk
