#pragma once

#include <cstdint>

namespace engine {

/// The wall clock in 100-nanosecond ticks since 0001-01-01T00:00:00 (the Unix epoch is tick
/// 621355968000000000). It reads the system clock, or a simulated clock that stands still unless
/// moved, which the headless backend and tests use to spend hours or days in no time.
/// Every member may be called from any thread.
class Clock {
public:
    /// Now, UTC, in ticks.
    static std::int64_t UtcNowTicks();
    /// Now, local (UTC plus the local offset), in ticks.
    static std::int64_t LocalNowTicks();
    /// The system clock's UTC ticks, whatever the mode.
    static std::int64_t SystemUtcTicks();

    /// The local offset from UTC in minutes at the current moment.
    static int LocalOffsetMinutes();
    /// The local offset from UTC in minutes at a UTC moment (the set offset, or the system zone's).
    static int LocalOffsetMinutesAt(std::int64_t utcTicks);
    /// Fixes the local offset, clamped to less than a day either way.
    static void SetLocalOffsetMinutes(int minutes);
    /// Back to the process's real time zone for the local offset (the default).
    static void UseSystemLocalOffset();

    /// Switches to the simulated clock, standing at `startTicks` (clamped into the calendar range).
    static void UseSimulated(std::int64_t startTicks);
    /// True while the simulated clock is in use.
    static bool IsSimulated();
    /// Moves the simulated clock by ticks (saturating at the calendar range); false and no effect
    /// while the system clock is in use.
    static bool Advance(std::int64_t ticks);
    /// Moves the simulated clock by seconds; fractions of a tick are carried to the next call so
    /// many small frame steps add up exactly. False and no effect on the system clock.
    static bool AdvanceSeconds(double seconds);
    /// Back to the system clock (the default).
    static void UseSystem();
};

}  // namespace engine
