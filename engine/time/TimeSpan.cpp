/*
 * Converts fractional units to ticks and does span arithmetic that stops at the int64 limits
 * instead of wrapping. The unit factories share one conversion, so rounding, NaN and range
 * handling sit in ToTicks alone.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

std::int64_t TimeSpan::ToTicks(double value, std::int64_t ticksPerUnit) {
    if (std::isnan(value)) return 0;
    // Under the default rounding mode a product of 2.5 gives 2 and 3.5 gives 4.
    const double ticks = std::nearbyint(value * static_cast<double>(ticksPerUnit));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (ticks >= 9223372036854775808.0) return kMax;
    // Strictly less, because -2^63 itself fits in int64.
    if (ticks < -9223372036854775808.0) return kMin;
    return static_cast<std::int64_t>(ticks);
}

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(ToTicks(days, TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(ToTicks(hours, TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(ToTicks(minutes, TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(ToTicks(seconds, TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(ToTicks(milliseconds, TicksPerMillisecond));
}

TimeSpan TimeSpan::Duration() const { return mTicks < 0 ? -*this : *this; }

// The magnitude of kMin is one more than kMax, so plain negation would overflow.
TimeSpan TimeSpan::operator-() const { return TimeSpan(mTicks == kMin ? kMax : -mTicks); }

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t r;
    // A sum overflows only when both signs agree, so the sign of other tells which limit was
    // passed.
    if (__builtin_add_overflow(mTicks, other.mTicks, &r)) r = other.mTicks > 0 ? kMax : kMin;
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t r;
    if (__builtin_sub_overflow(mTicks, other.mTicks, &r)) r = other.mTicks < 0 ? kMax : kMin;
    return TimeSpan(r);
}

}  // namespace engine
