/*
 * Tests the tick-based DateTime and TimeSpan types: calendar fields, arithmetic, comparison, text
 * forms and local time. A DateTime is a count of 100 ns ticks from the start of year 1 plus a kind
 * that tells UTC from local. One table of known moments is used in both directions, from ticks to
 * fields or text and back, so an error in one direction can't hide behind the same error in the
 * other. Arithmetic stops at the calendar's edges, while parsing and building from parts give an
 * empty optional for bad input. The last test changes the shared Clock offset and has to put it
 * back.
 */
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/time/Clock.h"

namespace engine {
namespace {

// A tick count with the calendar fields it must split into. The rows include both ends of the
// range and the days around leap rules: 1 March 1900 is day 60 because that year has no 29
// February, while in 2000 day 60 is 29 February itself.
struct KnownMoment {
    std::int64_t ticks;
    int year, month, day, hour, minute, second, millisecond;
    DayOfWeek weekday;
    int dayOfYear;
};

// Reference values computed independently from the proleptic Gregorian calendar.
const KnownMoment kKnown[] = {
    {0, 1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
    {621355968000000000, 1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
    {630873792000000000, 2000, 2, 29, 0, 0, 0, 0, DayOfWeek::Tuesday, 60},
    {599317056000000000, 1900, 3, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 60},
    {662430528000000000, 2100, 2, 28, 0, 0, 0, 0, DayOfWeek::Sunday, 59},
    {638448066150000000, 2024, 2, 29, 12, 30, 15, 0, DayOfWeek::Thursday, 60},
    {638712863999999999, 2024, 12, 31, 23, 59, 59, 999, DayOfWeek::Tuesday, 366},
    {639336168000000000, 2026, 12, 23, 10, 0, 0, 0, DayOfWeek::Wednesday, 357},
    {3155378975999999999, 9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
};

TEST(DateTimeTest, TicksSplitIntoKnownCalendarFields) {
    for (const KnownMoment& k : kKnown) {
        // Adds the tick count to failure messages, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(k.ticks);
        const DateTime t(k.ticks);
        EXPECT_EQ(t.Year(), k.year);
        EXPECT_EQ(t.Month(), k.month);
        EXPECT_EQ(t.Day(), k.day);
        EXPECT_EQ(t.Hour(), k.hour);
        EXPECT_EQ(t.Minute(), k.minute);
        EXPECT_EQ(t.Second(), k.second);
        // Fields are cut, not rounded: the last tick of 2024 has 9999999 ticks in its final second
        // and still reads as 999 ms.
        EXPECT_EQ(t.Millisecond(), k.millisecond);
        EXPECT_EQ(t.DayOfWeek(), k.weekday);
        EXPECT_EQ(t.DayOfYear(), k.dayOfYear);
    }
}

TEST(DateTimeTest, CalendarFieldsBuildKnownTicks) {
    for (const KnownMoment& k : kKnown) {
        SCOPED_TRACE(k.ticks);
        const auto t = DateTime::FromParts(k.year, k.month, k.day, k.hour, k.minute, k.second, k.millisecond);
        // Stops before the optional is read, since an empty one has no value to compare.
        ASSERT_TRUE(t.has_value());
        // FromParts has millisecond resolution; the sub-millisecond rest of the reference is dropped.
        EXPECT_EQ(t->Ticks(), k.ticks - k.ticks % TimeSpan::TicksPerMillisecond);
    }
}

TEST(DateTimeTest, FromPartsRefusesFieldsOutOfRange) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row breaks one field and leaves the others valid, so no other field can cause the
    // refusal. The days include ones that depend on the month and year: 31 April, and 29 February
    // in 2023 and 1900. Second 60 is refused too, so there are no leap seconds.
    const Case bad[] = {
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value());
    }
    // The counterpart of the 1900 row: a century year divisible by 400 is a leap year. It also
    // shows that the time fields may be left out.
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29).has_value());
}

// Uses the last tick of a day, where rounding instead of cutting would move Date to the next year.
// The kind must survive the cut as well.
TEST(DateTimeTest, DateAndTimeOfDay) {
    const DateTime t(638712863999999999, DateTimeKind::Local);
    EXPECT_EQ(t.Date().Ticks(), DateTime::FromParts(2024, 12, 31)->Ticks());
    EXPECT_EQ(t.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(t.TimeOfDay().Ticks(), TimeSpan::TicksPerDay - 1);
}

TEST(DateTimeTest, AddingCrossesMonthsYearsAndLeapDays) {
    const DateTime lastTick(638712863999999999);
    EXPECT_EQ(lastTick.AddTicks(1), *DateTime::FromParts(2025, 1, 1));
    // The same step of one day lands on 29 February in 2024 and, in the next check, on 1 March in
    // 2023.
    EXPECT_EQ(DateTime::FromParts(2024, 2, 28, 12)->AddDays(1), *DateTime::FromParts(2024, 2, 29, 12));
    EXPECT_EQ(DateTime::FromParts(2023, 2, 28, 12)->AddDays(1), *DateTime::FromParts(2023, 3, 1, 12));
    // 24 of the 34.5 hours lead back to 10:00 on the 22nd, and the remaining 10.5 to 23:30 on the
    // 21st.
    EXPECT_EQ(DateTime::FromParts(2026, 12, 23, 10)->AddHours(-34.5), *DateTime::FromParts(2026, 12, 21, 23, 30));
    EXPECT_EQ(DateTime::FromParts(2026, 12, 31, 23, 59)->AddMinutes(1.5), *DateTime::FromParts(2027, 1, 1, 0, 0, 30));
    EXPECT_EQ(DateTime::FromParts(2026, 1, 1)->AddSeconds(0.25).Millisecond(), 250);
    EXPECT_EQ(DateTime::FromParts(2026, 1, 1)->AddDays(7).DayOfWeek(), DateTime::FromParts(2026, 1, 1)->DayOfWeek());
    // A millisecond is 10000 ticks, and the 5 ticks already there are kept.
    EXPECT_EQ(DateTime(5).AddMilliseconds(1).Ticks(), 10005);
}

// A product halfway between two ticks goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
// Rounding halves always upward would push sums of many small steps in one direction.
TEST(DateTimeTest, FractionalAddsRoundHalvesToEven) {
    struct Case {
        double units;
        std::int64_t ticksPerUnit;
        std::int64_t ticks;
    };
    // The rows with 10 ticks per unit reach the halfway point through the multiplication: 0.25 *
    // 10 is 2.5 and gives 2, 0.35 * 10 is 3.5 and gives 4.
    const Case cases[] = {
        {0.5, 1, 0},   {1.5, 1, 2},   {2.5, 1, 2},    {3.5, 1, 4},  {-2.5, 1, -2},
        {0.25, 10, 2}, {0.35, 10, 4}, {1.0 / 3, 3, 1}, {2.4, 1, 2}, {2.6, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(TimeSpan::ToTicks(c.units, c.ticksPerUnit), c.ticks);
    }
    // The calendar adds go through the same rounding: half a millisecond of a tick count.
    EXPECT_EQ(DateTime(1000).AddMilliseconds(0.00025).Ticks(), 1002);
    // 0.00035 ms is 3.5 ticks, which rounds to 4, while the 2.5 ticks of the line before round to
    // 2.
    EXPECT_EQ(DateTime(1000).AddMilliseconds(0.00035).Ticks(), 1004);
}

// Covers adding whole ticks, adding fractional units and constructing from a raw count; all three
// are held between MinTicks and MaxTicks.
TEST(DateTimeTest, ResultsSaturateAtTheCalendarEdges) {
    const DateTime last(DateTime::MaxTicks);
    const DateTime first(DateTime::MinTicks);
    EXPECT_EQ(last.AddTicks(1).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(last.AddDays(1e300).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(first.AddSeconds(-1).Ticks(), DateTime::MinTicks);
    EXPECT_EQ(first.AddTicks(std::numeric_limits<std::int64_t>::min()).Ticks(), DateTime::MinTicks);
    // The true sum is larger than a 64-bit integer can hold, so a limit applied after a plain
    // addition would come too late.
    EXPECT_EQ(last.AddTicks(std::numeric_limits<std::int64_t>::max()).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime(-5).Ticks(), 0);
    EXPECT_EQ(DateTime(std::numeric_limits<std::int64_t>::max()).Ticks(), DateTime::MaxTicks);
    // NaN compares false with any limit, so range checks alone would not catch it; here the result
    // has to stay at 0 ticks.
    EXPECT_EQ(first.AddDays(std::numeric_limits<double>::quiet_NaN()).Ticks(), 0);
}

// The Total values express the whole span in one unit, with a fraction and a sign. A span of 90
// minutes is 1.5 hours and also 0.0625 days, and one of -30 seconds is -0.5 minutes.
TEST(DateTimeTest, DifferencesGiveFractionalSpans) {
    const DateTime a = *DateTime::FromParts(2026, 12, 23, 10);
    struct Case {
        DateTime later;
        double days, hours, minutes, seconds;
    };
    const Case cases[] = {
        {a.AddMinutes(90), 0.0625, 1.5, 90, 5400},
        {a.AddHours(24), 1, 24, 1440, 86400},
        {a.AddSeconds(-30), -30.0 / 86400, -30.0 / 3600, -0.5, -30},
        {a.AddTicks(1), 1e-7 / 86400, 1e-7 / 3600, 1e-7 / 60, 1e-7},
        {a.AddDays(7), 7, 168, 10080, 604800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const TimeSpan span = c.later - a;
        // Compares within a few units in the last place, as the quotients have no exact binary
        // form in general.
        EXPECT_DOUBLE_EQ(span.TotalDays(), c.days);
        EXPECT_DOUBLE_EQ(span.TotalHours(), c.hours);
        EXPECT_DOUBLE_EQ(span.TotalMinutes(), c.minutes);
        EXPECT_DOUBLE_EQ(span.TotalSeconds(), c.seconds);
    }
    // Just under a day is not a day: the daily rule compares total hours with 24.
    EXPECT_LT((a.AddHours(24).AddTicks(-1) - a).TotalHours(), 24.0);
}

TEST(DateTimeTest, TimeSpanComponentsAndSaturation) {
    const TimeSpan span = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                          TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5);
    // The components are the parts of 1 day 02:03:04.005, each without the larger units, unlike
    // the Total values.
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // The parts of a negative span are negative too, so code that prints them has to handle the
    // sign. Duration in the next check removes it.
    EXPECT_EQ((-span).Hours(), -2);
    EXPECT_EQ((-span).Duration(), span);
    const TimeSpan most(std::numeric_limits<std::int64_t>::max());
    const TimeSpan least(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ((most + TimeSpan(1)).Ticks(), most.Ticks());
    EXPECT_EQ((least - TimeSpan(1)).Ticks(), least.Ticks());
    // The smallest 64-bit value has no positive counterpart, so negating it gives the largest
    // value, one short of the true result.
    EXPECT_EQ((-least).Ticks(), most.Ticks());
    EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), most.Ticks());
    EXPECT_EQ(TimeSpan::FromDays(-1e300).Ticks(), least.Ticks());
}

// The kind takes no part in comparisons: equal counts are equal even if one is UTC and the other
// local. Code that mixes kinds has to convert first, and tests that care about the kind must check
// it separately.
TEST(DateTimeTest, ComparisonsUseTicksOnly) {
    const DateTime a(100, DateTimeKind::Utc);
    const DateTime b(100, DateTimeKind::Local);
    const DateTime c(101);
    EXPECT_EQ(a, b);
    EXPECT_LT(a, c);
    EXPECT_GT(c, b);
    EXPECT_LE(a, b);
    EXPECT_NE(a, c);
}

// ParseTickCount reads the whole 64-bit range, and ParseTicks takes the same texts but limits the
// value to the calendar.
TEST(DateTimeTest, TickTextParsing) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // The accepted form is an optional minus followed by digits, with leading zeros allowed and
    // nothing before or after. The last rows go just past both integer limits, where a careless
    // parser would wrap instead of refusing.
    const Case cases[] = {
        {"123", 123},
        {"-5", -5},
        {"0", 0},
        {"638712863999999999", 638712863999999999},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"007", 7},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateTime::ParseTickCount(c.text), c.value);
        const auto parsed = DateTime::ParseTicks(c.text);
        // Both parsers must agree on what is valid. An assertion is needed here, because the
        // clamped value below is computed from c.value.
        ASSERT_EQ(parsed.has_value(), c.value.has_value());
        if (parsed) {
            // For example -5 becomes 0 and the largest 64-bit value becomes MaxTicks, so a number
            // outside the calendar is limited, not refused.
            const std::int64_t clamped = *c.value < 0 ? 0 : (*c.value > DateTime::MaxTicks ? DateTime::MaxTicks : *c.value);
            EXPECT_EQ(parsed->Ticks(), clamped);
        }
    }
    // A NUL inside the view is not a digit.
    EXPECT_FALSE(DateTime::ParseTickCount(std::string_view("12\0" "3", 4)).has_value());
}

TEST(DateTimeTest, TickTextRoundTrips) {
    for (const KnownMoment& k : kKnown) {
        const DateTime t(k.ticks, DateTimeKind::Local);
        // The text holds just the number, so the kind has to be passed in again when reading it
        // back.
        const auto back = DateTime::ParseTicks(t.ToTickString(), DateTimeKind::Local);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Ticks(), k.ticks);
        EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    }
    EXPECT_EQ(DateTime(621355968000000000).ToTickString(), "621355968000000000");
}

TEST(DateTimeTest, Iso8601Parsing) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> ticks;
    };
    // The zone is subtracted: 12:30 at +02:30 and 05:00 at -05:00 are both 10:00 UTC. A fraction
    // has one to seven digits, so .5 stands for 5000000 ticks. The separator T, the seconds and a
    // zone are required. If the zone moves the moment out of the calendar, as with 00:01 before
    // the first tick, the text is refused, not limited.
    const Case cases[] = {
        {"2026-12-23T10:00:00Z", 639336168000000000},
        {"1970-01-01T00:00:00Z", 621355968000000000},
        {"2024-12-31T23:59:59.9999999Z", 638712863999999999},
        {"2024-12-31T23:59:59.5Z", 638712863995000000},
        {"2026-12-23T12:30:00+02:30", 639336168000000000},
        {"2026-12-23T05:00:00-05:00", 639336168000000000},
        {"0001-01-01T00:00:00Z", 0},
        {"9999-12-31T23:59:59Z", 3155378975990000000},
        {"2026-12-23T10:00:00", std::nullopt},
        {"2026-12-23 10:00:00Z", std::nullopt},
        {"2026-12-23T10:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2026-12-23T24:00:00Z", std::nullopt},
        {"2026-12-23T10:00:00.Z", std::nullopt},
        {"2026-12-23T10:00:00.12345678Z", std::nullopt},
        {"2026-12-23T10:00:00ZZ", std::nullopt},
        {"0001-01-01T00:00:00+00:01", std::nullopt},
        {"9999-12-31T23:59:59-00:01", std::nullopt},
        {"2026-1a-23T10:00:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::ParseIso8601(c.text);
        ASSERT_EQ(parsed.has_value(), c.ticks.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->Ticks(), *c.ticks);
            // The kind is UTC even for texts with an offset, as the offset has already been worked
            // into the ticks.
            EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
        }
    }
}

TEST(DateTimeTest, IsoTextRoundTrips) {
    // The fraction is left out when it is zero and written with all seven digits in the next
    // check, so no tick is lost.
    EXPECT_EQ(DateTime(639336168000000000).ToIsoString(), "2026-12-23T10:00:00Z");
    EXPECT_EQ(DateTime(638712863999999999, DateTimeKind::Local).ToIsoString(), "2024-12-31T23:59:59.9999999");
    // These values have the default kind, whose text ends in Z. The text of a local time carries
    // no zone, and ParseIso8601 would refuse it.
    for (const KnownMoment& k : kKnown) {
        const auto back = DateTime::ParseIso8601(DateTime(k.ticks).ToIsoString());
        ASSERT_TRUE(back.has_value()) << k.ticks;
        EXPECT_EQ(back->Ticks(), k.ticks);
    }
}

TEST(DateTimeTest, LocalConversionFollowsTheClockOffset) {
    // An offset of 150 minutes is 2:30, which takes 23:00 past midnight to 01:30 on the next day.
    Clock::SetLocalOffsetMinutes(150);
    const DateTime utc = *DateTime::FromParts(2026, 12, 23, 23);
    const DateTime local = utc.ToLocalTime();
    // Checked on its own, since the equality below would also hold for a wrong kind.
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, *DateTime::FromParts(2026, 12, 24, 1, 30));
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Converting a UTC value again must not subtract the offset a second time.
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // These tests have no fixture to restore the clock, so the shared offset is put back here.
    Clock::UseSystemLocalOffset();
}

}  // namespace
}  // namespace engine
