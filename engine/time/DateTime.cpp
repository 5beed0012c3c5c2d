/*
 * Converts between a tick count since 0001-01-01 and calendar fields, text and time zones. Fields
 * are validated and turned into a day number plus a time of day; SplitDate does the reverse by
 * peeling off 400, 100, 4 and 1-year blocks, and the date getters and the ISO output rest on it.
 * Arithmetic works on the ticks alone and keeps the kind, while zone conversions take their offset
 * from Clock.
 */
#include "engine/time/DateTime.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "engine/time/Clock.h"

namespace engine {

namespace {

constexpr std::int64_t kDaysPer400Years = 146'097;
constexpr std::int64_t kDaysPer100Years = 36'524;
constexpr std::int64_t kDaysPer4Years = 1'461;

// Days before the first of each month (index 0..12), common and leap years.
constexpr std::array<int, 13> kCumulativeCommon = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kCumulativeLeap = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Days from 0001-01-01 to the first of January of `year`.
std::int64_t DaysBeforeYear(int year) {
    // Counts whole years before `year`, with one extra day per leap year among them. For 1970:
    // 1969 * 365 + 492 - 19 + 4 = 719162 days, which is the Unix epoch.
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Empty text fails too, so a missing number or a lone minus sign is refused by the callers.
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// Expects text that passed AllDigits and is short enough for an int; the longest passed here is a
// seven-digit fraction.
int Digits(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    // Zero marks an invalid year or month, which FromParts relies on; it also keeps the table
    // index below within 1..12.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const auto& table = IsLeapYear(year) ? kCumulativeLeap : kCumulativeCommon;
    return table[month] - table[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    const int dim = DaysInMonth(year, month);
    // A zero length rejects a bad year or month before the month table is indexed. Dates are never
    // rolled over: February 30 is refused, not turned into March.
    if (dim == 0 || day < 1 || day > dim) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    const auto& table = IsLeapYear(year) ? kCumulativeLeap : kCumulativeCommon;
    const std::int64_t days = DaysBeforeYear(year) + table[month - 1] + day - 1;
    const std::int64_t ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                               minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                               millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow() { return DateTime(Clock::UtcNowTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return DateTime(Clock::LocalNowTicks(), DateTimeKind::Local); }

std::optional<std::int64_t> DateTime::ParseTickCount(std::string_view text) {
    const std::string_view digits = (!text.empty() && text.front() == '-') ? text.substr(1) : text;
    if (!AllDigits(digits)) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects numbers too large for 64 bits. A leading plus sign has already failed the digit
    // check.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<DateTime> DateTime::ParseTicks(std::string_view text, DateTimeKind kind) {
    const auto ticks = ParseTickCount(text);
    if (!ticks) return std::nullopt;
    return DateTime(*ticks, kind);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
    // Fixed positions: YYYY-MM-DDTHH:MM:SS
    if (s.size() < 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    const std::string_view fields[] = {s.substr(0, 4), s.substr(5, 2), s.substr(8, 2),
                                       s.substr(11, 2), s.substr(14, 2), s.substr(17, 2)};
    for (std::string_view f : fields)
        if (!AllDigits(f)) return std::nullopt;
    auto base = FromParts(Digits(fields[0]), Digits(fields[1]), Digits(fields[2]), Digits(fields[3]),
                          Digits(fields[4]), Digits(fields[5]));
    if (!base) return std::nullopt;

    // The shortest accepted text has 20 characters, so there is at least one more after the
    // seconds, either a dot or the start of the zone.
    std::size_t pos = 19;
    std::int64_t fraction = 0;
    if (s[pos] == '.') {
        ++pos;
        const std::size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        const std::size_t count = pos - start;
        if (count == 0 || count > 7) return std::nullopt;
        fraction = Digits(s.substr(start, count));
        // Scales the digits to seven places, the size of one tick: ".25" reads as 25 and becomes
        // 2500000 ticks, a quarter second.
        for (std::size_t i = count; i < 7; ++i) fraction *= 10;
    }
    const std::string_view zone = s.substr(pos);
    std::int64_t offsetTicks = 0;
    if (zone == "Z") {
        offsetTicks = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' &&
               AllDigits(zone.substr(1, 2)) && AllDigits(zone.substr(4, 2))) {
        const int hours = Digits(zone.substr(1, 2));
        const int minutes = Digits(zone.substr(4, 2));
        if (hours > 23 || minutes > 59) return std::nullopt;
        offsetTicks = (hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute) * (zone[0] == '-' ? -1 : 1);
    } else {
        // A zone is required; text that ends after the seconds or the fraction is refused rather
        // than assumed to be UTC or local.
        return std::nullopt;
    }
    // The written time is ahead of UTC by the offset, so it is subtracted: 12:00+02:00 becomes
    // 10:00 UTC.
    const std::int64_t ticks = base->Ticks() + fraction - offsetTicks;
    // The offset can push a valid date off the calendar: 0001-01-01T00:00:00+01:00 would fall an
    // hour before tick zero.
    if (ticks < MinTicks || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Utc);
}

// Each output may be null when the caller does not need it. Every division leaves the days inside
// the current block for the next, smaller one.
void DateTime::SplitDate(int* year, int* month, int* day, int* dayOfYear) const {
    std::int64_t n = mTicks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // Day 146096 shows why: it divides into 4 centuries though the cycle has only numbers 0 to 3.
    // With 3, then y4 = 24 and y1 also cut from 4 to 3, it comes out as day 365 of year 400,
    // December 31.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    const int y = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int doy = static_cast<int>(n);  // 0-based
    const auto& table = IsLeapYear(y) ? kCumulativeLeap : kCumulativeCommon;
    int m = 1;
    while (doy >= table[m]) ++m;
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = doy - table[m - 1] + 1;
    if (dayOfYear) *dayOfYear = doy + 1;
}

int DateTime::Year() const {
    int y;
    SplitDate(&y, nullptr, nullptr, nullptr);
    return y;
}

int DateTime::Month() const {
    int m;
    SplitDate(nullptr, &m, nullptr, nullptr);
    return m;
}

int DateTime::Day() const {
    int d;
    SplitDate(nullptr, nullptr, &d, nullptr);
    return d;
}

int DateTime::DayOfYear() const {
    int d;
    SplitDate(nullptr, nullptr, nullptr, &d);
    return d;
}

// The added 1 maps day zero to 1, so the enum has to number Monday as 1 and Sunday as 0.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((mTicks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t r;
    // Overflow can only happen in the direction of `ticks`, so its sign picks the end to stop at.
    if (__builtin_add_overflow(mTicks, ticks, &r)) r = ticks > 0 ? MaxTicks : MinTicks;
    return DateTime(r, mKind);
}

// A day is a fixed 24 hours here, so adding one to a local time ignores any change of the local
// offset. The other unit methods work the same way through AddTicks.
DateTime DateTime::AddDays(double days) const { return AddTicks(TimeSpan::ToTicks(days, TimeSpan::TicksPerDay)); }
DateTime DateTime::AddHours(double hours) const {
    return AddTicks(TimeSpan::ToTicks(hours, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(TimeSpan::ToTicks(minutes, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(TimeSpan::ToTicks(seconds, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMilliseconds(double milliseconds) const {
    return AddTicks(TimeSpan::ToTicks(milliseconds, TimeSpan::TicksPerMillisecond));
}

DateTime DateTime::ToUniversalTime() const {
    // Any kind other than Utc is treated as local time.
    if (mKind == DateTimeKind::Utc) return *this;
    // The offset is looked up at the UTC moment this local time roughly stands for.
    const std::int64_t guess = mTicks - Clock::LocalOffsetMinutes() * TimeSpan::TicksPerMinute;
    // With a current offset of +60 and a date whose offset is +120, local 15:00 gives a guess of
    // 14:00 UTC; the offset there is 120, so the result is 13:00 UTC.
    return AddTicks(-Clock::LocalOffsetMinutesAt(guess) * TimeSpan::TicksPerMinute).WithKind(DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    // Any kind other than Local is treated as UTC.
    if (mKind == DateTimeKind::Local) return *this;
    return AddTicks(Clock::LocalOffsetMinutesAt(mTicks) * TimeSpan::TicksPerMinute).WithKind(DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    SplitDate(&y, &m, &d, nullptr);
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    const std::int64_t fraction = mTicks % TimeSpan::TicksPerSecond;
    // Padded to seven digits because the value counts ticks: 2500000 prints as .2500000, and 5 as
    // .0000005. Whole seconds get no fraction.
    if (fraction != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%07lld", static_cast<long long>(fraction));
    std::string out(buf, static_cast<std::size_t>(n));
    // Other kinds carry no zone mark, so ParseIso8601 reads back only the UTC form.
    if (mKind == DateTimeKind::Utc) out += 'Z';
    return out;
}

}  // namespace engine
