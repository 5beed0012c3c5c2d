#pragma once

#include "engine/routines/WaitBase.h"
#include "engine/time/Time.h"

namespace engine {

/// Waits a number of scaled seconds (game time; stands still while the time scale is 0).
class WaitSeconds final : public WaitBase {
public:
    explicit WaitSeconds(double seconds) : mEnd(Time::TimeSinceStart() + seconds) {}
    bool Ready() override { return Time::TimeSinceStart() >= mEnd - 1e-9; }

private:
    double mEnd;
};

}  // namespace engine
