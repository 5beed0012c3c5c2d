#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine {

/// Whether a date-time reads the UTC clock or the local clock (no time zone is kept).
enum class DateTimeKind { Utc = 0, Local = 1 };

/// Day of the week, numbered from Sunday as the stored and reported values are.
enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

/// A moment of the proleptic Gregorian calendar from 0001-01-01 to 9999-12-31 in 100-nanosecond
/// ticks, with its kind. Every operation keeps the ticks inside that range (results saturate at its ends).
class DateTime {
public:
    /// Ticks of 0001-01-01T00:00:00.
    static constexpr std::int64_t MinTicks = 0;
    /// Ticks of 9999-12-31T23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of the Unix epoch, 1970-01-01T00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01T00:00:00 UTC.
    constexpr DateTime() = default;
    /// The moment with the given ticks, clamped into [MinTicks, MaxTicks].
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Utc)
        : mTicks(Clamp(ticks)), mKind(kind) {}

    /// The moment of a calendar date and time of day, or none when a field is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Utc);
    /// Now on the engine's clock, UTC.
    static DateTime UtcNow();
    /// Now on the engine's clock, local.
    static DateTime Now();

    /// Reads the decimal text of a tick count: an optional '-' and decimal digits that fit in int64,
    /// nothing else (no blanks, no '+'). The moment is clamped into the calendar range.
    static std::optional<DateTime> ParseTicks(std::string_view text, DateTimeKind kind = DateTimeKind::Utc);
    /// The same grammar as ParseTicks, yielding the raw tick count without clamping.
    static std::optional<std::int64_t> ParseTickCount(std::string_view text);
    /// Reads an ISO 8601 UTC moment "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM)" into a UTC date-time.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    /// True for leap years of the Gregorian calendar.
    static bool IsLeapYear(int year);
    /// Days in a month (0 for a month or year out of range).
    static int DaysInMonth(int year, int month);

    /// The tick count.
    constexpr std::int64_t Ticks() const { return mTicks; }
    /// UTC or local.
    constexpr DateTimeKind Kind() const { return mKind; }
    /// The same ticks with another kind (no conversion).
    constexpr DateTime WithKind(DateTimeKind kind) const { return DateTime(mTicks, kind); }

    /// Year, 1..9999.
    int Year() const;
    /// Month, 1..12.
    int Month() const;
    /// Day of the month, 1..31.
    int Day() const;
    /// Day of the year, 1..366.
    int DayOfYear() const;
    /// Hour, 0..23.
    int Hour() const { return static_cast<int>(mTicks / TimeSpan::TicksPerHour % 24); }
    /// Minute, 0..59.
    int Minute() const { return static_cast<int>(mTicks / TimeSpan::TicksPerMinute % 60); }
    /// Second, 0..59.
    int Second() const { return static_cast<int>(mTicks / TimeSpan::TicksPerSecond % 60); }
    /// Millisecond, 0..999.
    int Millisecond() const { return static_cast<int>(mTicks / TimeSpan::TicksPerMillisecond % 1000); }
    /// Day of the week.
    engine::DayOfWeek DayOfWeek() const;
    /// Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(mTicks - mTicks % TimeSpan::TicksPerDay, mKind); }
    /// Time since midnight.
    TimeSpan TimeOfDay() const { return TimeSpan(mTicks % TimeSpan::TicksPerDay); }

    /// Adds ticks (saturating at the calendar range).
    DateTime AddTicks(std::int64_t ticks) const;
    /// Adds a span (saturating).
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    /// Adds fractional days, rounded to the nearest tick (halves to even).
    DateTime AddDays(double days) const;
    /// Adds fractional hours, rounded to the nearest tick (halves to even).
    DateTime AddHours(double hours) const;
    /// Adds fractional minutes, rounded to the nearest tick (halves to even).
    DateTime AddMinutes(double minutes) const;
    /// Adds fractional seconds, rounded to the nearest tick (halves to even).
    DateTime AddSeconds(double seconds) const;
    /// Adds fractional milliseconds, rounded to the nearest tick (halves to even).
    DateTime AddMilliseconds(double milliseconds) const;

    /// This moment on the UTC clock (a local moment moves by the clock's local offset).
    DateTime ToUniversalTime() const;
    /// This moment on the local clock (a UTC moment moves by the clock's local offset).
    DateTime ToLocalTime() const;

    /// The decimal text of the tick count, as dates are stored.
    std::string ToTickString() const { return std::to_string(mTicks); }
    /// "YYYY-MM-DDTHH:MM:SS", a ".fffffff" fraction when there is one, and "Z" for UTC moments.
    std::string ToIsoString() const;

    /// The span from `other` to this moment (kinds are not converted).
    TimeSpan operator-(DateTime other) const { return TimeSpan(mTicks - other.mTicks); }
    /// This moment moved forward by a span.
    DateTime operator+(TimeSpan span) const { return Add(span); }
    /// This moment moved back by a span.
    DateTime operator-(TimeSpan span) const { return Add(-span); }

    /// Moments compare by ticks only, as the stored values do.
    constexpr bool operator==(const DateTime& other) const { return mTicks == other.mTicks; }
    /// Moments order by ticks only.
    constexpr auto operator<=>(const DateTime& other) const { return mTicks <=> other.mTicks; }

private:
    static constexpr std::int64_t Clamp(std::int64_t t) {
        return t < MinTicks ? MinTicks : (t > MaxTicks ? MaxTicks : t);
    }
    void SplitDate(int* year, int* month, int* day, int* dayOfYear) const;

    std::int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Utc;
};

}  // namespace engine
