#pragma once

#include <cstdint>

namespace sdk {

/// The platform's vibration service: whether the device can vibrate, and one vibration of a length.
class IVibration {
public:
    virtual ~IVibration() = default;
    /// True when the device has a vibrator.
    virtual bool HasVibrator() = 0;
    /// Vibrates once for `milliseconds` (a length of 0 or less does nothing).
    virtual void Vibrate(std::int64_t milliseconds) = 0;
};

}  // namespace sdk
