#pragma once

#include <cstdint>
#include <vector>

#include "sdk/vibration/IVibration.h"

namespace sdk {

/// A test double: answers HasVibrator as set and records every vibration asked for.
class RecordingVibration : public IVibration {
public:
    bool Available = true;                 ///< answered by HasVibrator
    int HasVibratorCalls = 0;              ///< how often HasVibrator was asked
    std::vector<std::int64_t> Vibrations;  ///< the lengths asked for, in order (lengths of 0 or less too)

    bool HasVibrator() override {
        ++HasVibratorCalls;
        return Available;
    }
    void Vibrate(std::int64_t milliseconds) override { Vibrations.push_back(milliseconds); }
};

}  // namespace sdk
