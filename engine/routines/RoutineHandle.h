#pragma once

#include <cstdint>

namespace engine {

/// Names a started routine; stays valid (and harmless) after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::uint32_t index, std::uint32_t generation) : mIndex(index), mGeneration(generation) {}
    /// True while the routine runs.
    bool IsRunning() const;
    /// Slot of the routine in the scheduler.
    std::uint32_t Index() const { return mIndex; }
    /// Generation of the slot when the routine started (0: no routine).
    std::uint32_t Generation() const { return mGeneration; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint32_t mIndex = 0;
    std::uint32_t mGeneration = 0;
};

}  // namespace engine
