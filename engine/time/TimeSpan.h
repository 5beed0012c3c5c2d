#pragma once

#include <compare>
#include <cstdint>

namespace engine {

/// A signed length of time in 100-nanosecond ticks; arithmetic saturates at the int64 limits.
class TimeSpan {
public:
    /// Ticks in one millisecond.
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    /// Ticks in one second.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    /// Ticks in one minute.
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    /// Ticks in one hour.
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    /// Ticks in one day.
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    /// The zero span.
    constexpr TimeSpan() = default;
    /// A span of the given ticks.
    constexpr explicit TimeSpan(std::int64_t ticks) : mTicks(ticks) {}

    /// A span of the given ticks.
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// A span of fractional days, rounded to the nearest tick (halves to even); NaN gives zero.
    static TimeSpan FromDays(double days);
    /// A span of fractional hours, rounded to the nearest tick (halves to even).
    static TimeSpan FromHours(double hours);
    /// A span of fractional minutes, rounded to the nearest tick (halves to even).
    static TimeSpan FromMinutes(double minutes);
    /// A span of fractional seconds, rounded to the nearest tick (halves to even).
    static TimeSpan FromSeconds(double seconds);
    /// A span of fractional milliseconds, rounded to the nearest tick (halves to even).
    static TimeSpan FromMilliseconds(double milliseconds);
    /// Converts `value` units of `ticksPerUnit` to ticks: nearest tick, halves to even, saturated, NaN as 0.
    static std::int64_t ToTicks(double value, std::int64_t ticksPerUnit);

    /// The length in ticks.
    constexpr std::int64_t Ticks() const { return mTicks; }
    /// The length in fractional days.
    double TotalDays() const { return static_cast<double>(mTicks) / TicksPerDay; }
    /// The length in fractional hours.
    double TotalHours() const { return static_cast<double>(mTicks) / TicksPerHour; }
    /// The length in fractional minutes.
    double TotalMinutes() const { return static_cast<double>(mTicks) / TicksPerMinute; }
    /// The length in fractional seconds.
    double TotalSeconds() const { return static_cast<double>(mTicks) / TicksPerSecond; }
    /// The length in fractional milliseconds.
    double TotalMilliseconds() const { return static_cast<double>(mTicks) / TicksPerMillisecond; }

    /// Whole days (truncated toward zero).
    constexpr std::int64_t Days() const { return mTicks / TicksPerDay; }
    /// Hour component, -23..23.
    constexpr int Hours() const { return static_cast<int>(mTicks / TicksPerHour % 24); }
    /// Minute component, -59..59.
    constexpr int Minutes() const { return static_cast<int>(mTicks / TicksPerMinute % 60); }
    /// Second component, -59..59.
    constexpr int Seconds() const { return static_cast<int>(mTicks / TicksPerSecond % 60); }
    /// Millisecond component, -999..999.
    constexpr int Milliseconds() const { return static_cast<int>(mTicks / TicksPerMillisecond % 1000); }

    /// The absolute length (saturated for the most negative span).
    TimeSpan Duration() const;
    /// The negated span (saturated).
    TimeSpan operator-() const;
    /// Sum, saturated.
    TimeSpan operator+(TimeSpan other) const;
    /// Difference, saturated.
    TimeSpan operator-(TimeSpan other) const;
    /// Adds in place, saturated.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    /// Subtracts in place, saturated.
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    /// Spans compare by length.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t mTicks = 0;
};

}  // namespace engine
