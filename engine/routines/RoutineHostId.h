#pragma once

#include <cstdint>

namespace engine {

/// Who hosts a routine, as far as the scheduler knows: a key the host's owner chooses (behaviours use
/// their object id); the null key stands for no host (detached routines). The scheduler never reaches
/// the host itself: the owner starts routines only on a host that may run them and stops them
/// (RoutineScheduler::StopAllHostedBy) when the host is destroyed or its object deactivated.
class RoutineHostId {
public:
    /// No host.
    RoutineHostId() = default;
    /// The host named by `key` (0: no host).
    explicit RoutineHostId(std::uint64_t key) : mKey(key) {}
    /// True when this names no host.
    bool IsNull() const { return mKey == 0; }
    /// The key.
    std::uint64_t Key() const { return mKey; }
    bool operator==(const RoutineHostId&) const = default;

private:
    std::uint64_t mKey = 0;
};

}  // namespace engine
