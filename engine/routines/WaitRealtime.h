#pragma once

#include "engine/routines/WaitBase.h"
#include "engine/time/Time.h"

namespace engine {

/// Waits a number of unscaled real seconds.
class WaitRealtime final : public WaitBase {
public:
    explicit WaitRealtime(double seconds) : mEnd(Time::RealtimeSinceStartup() + seconds) {}
    bool Ready() override { return Time::RealtimeSinceStartup() >= mEnd - 1e-9; }

private:
    double mEnd;
};

}  // namespace engine
